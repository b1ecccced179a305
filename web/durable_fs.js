// Linked into the page (--js-library): a file's fsync, which the in-memory
// file system otherwise ignores, asks the page to copy the IndexedDB-backed
// folder to the browser's storage (pre.js, Module.qwPersist). So whatever the
// game makes durable on the desktop, with a sync, is made durable here too.
mergeInto(LibraryManager.library, {
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    if (Module.qwPersist) Module.qwPersist();
    return 0;
  },
  __syscall_fdatasync__sig: 'ii',
  __syscall_fdatasync: function (fd) {
    if (Module.qwPersist) Module.qwPersist();
    return 0;
  },
});

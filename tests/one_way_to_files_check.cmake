# Every file the game opens goes through src/engine/file_io.cpp: no other
# line under src/ opens a file by its own means. The few that may are named
# below with the reason; anything else found is a fault, so a new reader or
# writer cannot slip past the checks on FIFOs, caps and whole writes.
# Run by CTest: cmake -DSRC=<source>/src -P this file.
set(openers "std::i?o?fstream|std::filebuf|fopen[ ]*\\(|freopen[ ]*\\(|::open(at)?[ ]*\\(|copy_file[ ]*\\(|SDL_RWFromFile|IMG_Load[ ]*\\(|Mix_LoadWAV[ ]*\\(|Mix_LoadMUS[ ]*\\(|TTF_OpenFont[ ]*\\(")
# file (under src/)                  what it may open there, and why
set(allowed
  "engine/file_io.cpp|.*|the one reader and writer"
  "backends/store/sqlite_store.cpp|::open\\(lockPath|prefs.lock: locked, never read or written"
  "backends/store/sqlite_store.cpp|fs::copy_file\\(|the store's own copies, made only of what SQLite has checked to be a regular file"
  "backends/store/sqlite_store.cpp|::open\\(path.c_str\\(\\), O_RDONLY|the store syncing its own files and folder"
  "backends/desktop/desktop_app.cpp|std::fopen\\(path.c_str\\(\\), \"w\"\\)|--frame-log: a stream a developer names, written line by line"
  "backends/sdl/font_library.cpp|TTF_OpenFont\\(|fonts from the system's font folders, outside the data and the assets"
)
file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/*.cpp ${SRC}/*.h)
set(faults "")
foreach(source ${sources})
  file(STRINGS ${SRC}/${source} lines REGEX "${openers}")
  foreach(line ${lines})
    # A class's own open (the store's) is not the system's.
    string(REGEX REPLACE "[A-Za-z_]+::open[ ]*\\(" "" plain "${line}")
    if(NOT plain MATCHES "${openers}")
      continue()
    endif()
    set(ok FALSE)
    foreach(entry ${allowed})
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 file)
      list(GET entry 1 pattern)
      if(source STREQUAL file AND line MATCHES "${pattern}")
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      string(STRIP "${line}" line)
      string(APPEND faults "src/${source}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Files opened outside src/engine/file_io.cpp (use readFile/writeFile of platform/files.h):\n${faults}")
endif()

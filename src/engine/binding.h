// A listener bound by name in a template (a button's onClick, a field's
// onSubmit): the target object, the method and its argument. A plain value,
// read by the template loader and called by the widgets.
#pragma once

#include <string>

#include "engine/component.h"

namespace qw {

// A press listener bound by name: the method on the target object, with an argument.
struct Binding {
    ObjectId target;
    std::string method;
    Arg arg;
};

}  // namespace qw

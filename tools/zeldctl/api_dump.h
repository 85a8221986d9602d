// The package as the build sees it, as stable text: every interface with its methods (code,
// kind, name, argument types and names, result type), every enumeration, and every record with
// its fields in order. It is the format of the package's source under api/, which the bindings
// are generated from; a test compares the two, so tables that stray from the source fail it.
#pragma once

#include <string>

namespace zeldctl {

std::string apiDump();

}  // namespace zeldctl

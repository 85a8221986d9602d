// The package as the build sees it, as stable text: every interface with its methods (code,
// kind, name, argument and result types) and every record with its fields in order. The dump of
// version 2 is checked in under api/ and compared by a test, so a change to it fails the build.
#pragma once

#include <string>

namespace zeldctl {

std::string apiDump();

}  // namespace zeldctl

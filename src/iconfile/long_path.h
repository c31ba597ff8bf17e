// LongFileName: rebuilds a path component by component in the form and
// letter case that the file system stores. Each component is looked up with
// its whole leading path; a component that does not exist contributes an
// empty name. Where the file system tells letter case apart, a component is
// matched without regard to case, so a path whose case was changed still
// names the stored file.
#pragma once

#include <string>

std::string LongFileName(const std::string& path);

#pragma once

#include <string>

namespace lumigraf {

// What tells files apart in a list of pictures: the path with every link resolved,
// so that one file named two ways ("a.jpg" and "/home/me/a.jpg", through a linked
// folder or a link to it) is one file. Not the inode: a file replaced whole (a
// marked or turned picture) keeps its name but gets a new one.
std::string fileIdentity(const std::string& path);

} // namespace lumigraf

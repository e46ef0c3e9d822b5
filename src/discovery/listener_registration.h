// Whether the listener of the Oracle home knows the instance by a static entry
// of listener.ora. Only such an entry lets a utility reach an instance that is
// down through the alias, to start it again: an instance that registers itself
// with the listener does so only while it runs.
#pragma once

#include <string>

// listener.ora in the home's network admin folder: "\NET80" when the registry
// value NET80 is set (an 8.0 home), else "\NETWORK", then "\ADMIN". Empty when
// the registry could not be read.
std::string ListenerFilePath();

// The text of a listener.ora names the instance in a SID_DESC (SID_NAME =
// sid). Keywords and the name are compared without regard to case, as the
// listener does; comments (from "#" to the end of a line) are not read.
bool HasStaticEntry(const std::string& listenerText, const std::string& sid);

// The same for a file; false when it cannot be read.
bool FileHasStaticEntry(const std::string& path, const std::string& sid);

// DOS attributes of host files. Only platform/ includes this header.
// Read-only when the owner may not write, hidden for a name that begins with a dot,
// archive for every regular file, system never; user.DOSATTRIB ("0xNN", as Samba writes
// it) wins where a file carries it.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

uint8_t HostAttributes(const std::string& hostPath, std::string_view hostName,
                       const struct stat& status);
// The same from the file's filesystem and mode alone.
uint8_t HostAttributes(const std::string& hostPath, std::string_view hostName, dev_t device,
                       mode_t mode);
// What the name and the mode say, user.DOSATTRIB left unread.
uint8_t DerivedAttributes(std::string_view hostName, mode_t mode);
// derived (from DerivedAttributes), overruled by the file's user.DOSATTRIB where it has one.
uint8_t WithStoredAttributes(const std::string& hostPath, dev_t device, uint8_t derived);
// The same for the entry hostName of the open directory `directory`, whose path is
// directoryPath (for kernels that cannot read an attribute relative to a directory). Safe
// on any thread.
uint8_t WithStoredAttributesAt(int directory, const std::string& directoryPath,
                               const char* hostName, dev_t device, uint8_t derived);
// Sets user.DOSATTRIB on a host file; false when the filesystem refuses it.
bool WriteDosAttributeXattr(const std::string& hostPath, uint8_t attributes);

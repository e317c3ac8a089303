// What a file shares, as the tests of the file writers read it back: its
// access list as the acl package's getfacl shows it, and its extended
// attributes. VDECK_GETFACL names the tool.
#pragma once

#include <cstdio>
#include <string>
#include <sys/xattr.h>

// The file's access list as getfacl shows it, without the file's name.
inline std::string AccessList(const std::string& path) {
    const std::string command =
        std::string(VDECK_GETFACL) + " --omit-header --absolute-names -- '" + path + "' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return "(getfacl did not run)";
    std::string text;
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    pclose(out);
    return text;
}

// The value of an extended attribute of the file; "(none)" without it.
inline std::string Attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t n = lgetxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "(none)" : std::string(value, size_t(n));
}

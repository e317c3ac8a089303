// Strings and data blocks of the resources, and the help engine (there is
// none on these machines).
#include <cstring>
#include <map>
#include <sys/stat.h>

#include "core/handles.h"
#include "core/runtime.h"
#include "kernel/paths.h"
#include "plat/modal.h"
#include "plat/resource_registry.h"

namespace plat::res {
namespace {

// One handle per data block found, kept until the layer shuts down.
struct Found {
    std::map<const std::string*, HRSRC> byData;
};

Found& found() {
    static Found f;
    return f;
}

void freeFound() {
    for (auto& [data, h] : found().byData) FreeHandle(reinterpret_cast<uintptr_t>(h));
    found().byData.clear();
}

const std::string* dataOf(HRSRC h) {
    return static_cast<const std::string*>(
        LookupHandle(reinterpret_cast<uintptr_t>(h), HandleKind::Resource));
}

}  // namespace
}  // namespace plat::res

using namespace plat;
using namespace plat::res;

int WINAPI LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    const std::string* s = FindString(id);
    if (!s) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    int n = std::min(static_cast<int>(s->size()), size - 1);
    std::memcpy(buffer, s->data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

HRSRC WINAPI FindResourceA(HMODULE, LPCSTR name, LPCSTR type) {
    const std::string* data = FindData(FromArg(name), FromArg(type));
    if (!data) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto& map = found().byData;
    if (auto it = map.find(data); it != map.end() && dataOf(it->second)) return it->second;
    runtime::AtShutdown(freeFound);
    HRSRC h = MakeHandle<HRSRC>(HandleKind::Resource, const_cast<std::string*>(data));
    map[data] = h;
    return h;
}

// The data of a resource stay where the registry keeps them: the "loaded"
// handle is their address, and locking it gives it back.
HGLOBAL WINAPI LoadResource(HMODULE, HRSRC resource) {
    const std::string* data = dataOf(resource);
    return data ? static_cast<HGLOBAL>(const_cast<char*>(data->data())) : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL data) {
    return data;
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC resource) {
    const std::string* data = dataOf(resource);
    return data ? static_cast<DWORD>(data->size()) : 0;
}

BOOL WINAPI FreeResource(HGLOBAL) {
    return FALSE;
}

// No help viewer exists here: every request fails quietly, with "file not
// found" when the help file is missing. A listening harness hears of each
// request (kind "winhelp"; text: the file, flags: the command, data: the
// request's data) and its answer is ignored.
BOOL WINAPI WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    intptr_t ignored = 0;
    AskModalListener(
        [&](plat::ModalEvent& event) {
            event.kind = "winhelp";
            event.text = helpFile ? helpFile : "";
            event.flags = command;
            event.data = reinterpret_cast<void*>(data);
        },
        ignored);
    struct stat st {};
    std::string path = helpFile ? path::Resolve(helpFile) : std::string();
    SetLastError(!path.empty() && stat(path.c_str(), &st) == 0 ? ERROR_INVALID_FUNCTION
                                                               : ERROR_FILE_NOT_FOUND);
    return FALSE;
}

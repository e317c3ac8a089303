// Registered window messages. Every program of the system must give a name
// the same id without talking to the others, so the id is derived from the
// name: a hash of its upper-case form picks a home slot in 0xC000..0xFFFF,
// and a name whose slot is taken by another name steps on through a fixed
// sequence of slots. Two programs that register colliding names in
// different orders may still disagree, which is why broadcasts between
// programs carry the name and each receiver maps it to its own id.
#include <mutex>
#include <string>
#include <unordered_map>

#include "kernel/cp1252.h"
#include "process.h"

namespace plat::process {
namespace {

constexpr UINT kFirst = 0xC000;
constexpr UINT kCount = 0x4000;
constexpr size_t kMaxName = 255;  // the longest atom name

struct Registry {
    std::mutex m;
    std::unordered_map<std::string, UINT> byName;  // key: upper-case name
    std::unordered_map<UINT, std::string> byId;    // the name as first registered
};

Registry& registry() {
    static Registry r;
    return r;
}

std::string upper(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(c)));
    return key;
}

// FNV-1a, 32 bits: stable across builds and machines.
uint32_t hashOf(const std::string& key) {
    uint32_t h = 2166136261u;
    for (unsigned char c : key) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace

UINT FindRegisteredMessage(std::string_view name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m);
    auto it = r.byName.find(upper(name));
    return it == r.byName.end() ? 0 : it->second;
}

bool RegisteredMessageName(UINT id, std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m);
    auto it = r.byId.find(id);
    if (it == r.byId.end()) return false;
    name = it->second;
    return true;
}

UINT Register(std::string_view name) {
    Registry& r = registry();
    std::string key = upper(name);
    std::lock_guard<std::mutex> lock(r.m);
    auto it = r.byName.find(key);
    if (it != r.byName.end()) return it->second;
    uint32_t h = hashOf(key);
    // An odd step visits every slot of the power-of-two range exactly once.
    uint32_t step = ((h >> 14) | 1u) % kCount;
    for (uint32_t i = 0, slot = h % kCount; i < kCount; ++i, slot = (slot + step) % kCount) {
        UINT id = kFirst + slot;
        if (r.byId.count(id)) continue;
        r.byName.emplace(key, id);
        r.byId.emplace(id, std::string(name));
        return id;
    }
    return 0;  // every id is taken
}

}  // namespace plat::process

UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
    size_t len = name ? strnlen(name, plat::process::kMaxName + 1) : 0;
    if (len == 0 || len > plat::process::kMaxName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    UINT id = plat::process::Register(std::string_view(name, len));
    if (!id) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // A program that registers a message can hear it from the others.
    plat::process::OpenChannel();
    return id;
}

// The resource registry: tables that the resources/ folder fills at start-up
// and that the Load* calls read. Each kind of resource has its own table keyed
// by name; adding a name twice replaces the earlier entry.
#include "plat/resource_registry.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

namespace plat::res {

// A name ends up either as a number in id or as upper-case text, never as both. Since KeyOf pairs
// the two members, MAKEINTRESOURCE(101) and "#101" reach the same table entry, while a null name
// fills in neither.
Name::Name(const char* text) {
    if (!text) return;
    if (IS_INTRESOURCE(text)) {  // MAKEINTRESOURCE(n), RT_RCDATA ...
        id = static_cast<int>(reinterpret_cast<ULONG_PTR>(text));
        return;
    }
    // "#101" becomes id 101. "#12x", "#-1" and "#70000" fail the test below and are kept as text
    // with their '#', as is a lone "#".
    if (text[0] == '#' && text[1] != '\0') {
        char* end = nullptr;
        long v = std::strtol(text + 1, &end, 10);
        if (end && *end == '\0' && v >= 0 && v <= 0xFFFF) {
            id = static_cast<int>(v);
            return;
        }
    }
    // Folding to upper case here, for adding and for finding alike, is what makes names match
    // whatever their case.
    for (const char* p = text; *p; ++p)
        this->text += static_cast<char>(std::toupper((unsigned char)*p));
}

Name FromArg(LPCSTR arg) {
    return Name(arg);
}

namespace {

using Key = std::pair<int, std::string>;
Key KeyOf(const Name& n) {
    return {n.id, n.text};
}

// One mutex guards all the tables. Entries live in std::map nodes, so the pointers that the Find
// functions return stay valid while other names are added.
struct Tables {
    std::mutex lock;
    std::map<Key, std::vector<MenuItemDesc>> menus;
    std::map<Key, std::vector<AccelDesc>> accels;
    std::map<Key, DialogDesc> dialogs;
    std::map<UINT, std::string> strings;
    std::map<Key, ImageDesc> bitmaps, cursors, icons;
    // Keyed by name and type together, so one name can hold a separate block under each type.
    std::map<std::pair<Key, Key>, std::string> data;
};

// Built on first use, so that registrations from static initialisers of
// other files find it ready.
Tables& T() {
    static Tables t;
    return t;
}

// Assigning to an existing entry reuses its node: a pointer found earlier then shows the new
// value.
template <class M, class V>
void Put(M& map, const Name& name, V value) {
    std::lock_guard<std::mutex> g(T().lock);
    map[KeyOf(name)] = std::move(value);
}

// The lock covers the lookup alone; the caller reads through the pointer after it is released.
// Using find instead of [] keeps a miss from adding an empty entry.
template <class M>
auto Get(M& map, const Name& name) -> const typename M::mapped_type* {
    std::lock_guard<std::mutex> g(T().lock);
    auto it = map.find(KeyOf(name));
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

void AddMenu(const Name& name, std::vector<MenuItemDesc> items) {
    Put(T().menus, name, std::move(items));
}
void AddAccelerators(const Name& name, std::vector<AccelDesc> table) {
    Put(T().accels, name, std::move(table));
}
void AddDialog(const Name& name, DialogDesc dialog) {
    Put(T().dialogs, name, std::move(dialog));
}
// Strings are keyed by plain number, so they take the lock here instead of going through Put,
// which builds its key from a Name.
void AddString(UINT id, std::string text) {
    std::lock_guard<std::mutex> g(T().lock);
    T().strings[id] = std::move(text);
}
void AddBitmap(const Name& name, ImageDesc image) {
    Put(T().bitmaps, name, image);
}
void AddCursor(const Name& name, ImageDesc image) {
    Put(T().cursors, name, image);
}
void AddIcon(const Name& name, ImageDesc image) {
    Put(T().icons, name, image);
}
void AddData(const Name& name, const Name& type, std::string bytes) {
    std::lock_guard<std::mutex> g(T().lock);
    T().data[{KeyOf(name), KeyOf(type)}] = std::move(bytes);
}

const std::vector<MenuItemDesc>* FindMenu(const Name& name) {
    return Get(T().menus, name);
}
const std::vector<AccelDesc>* FindAccelerators(const Name& name) {
    return Get(T().accels, name);
}
const DialogDesc* FindDialog(const Name& name) {
    return Get(T().dialogs, name);
}
const std::string* FindString(UINT id) {
    std::lock_guard<std::mutex> g(T().lock);
    auto it = T().strings.find(id);
    return it == T().strings.end() ? nullptr : &it->second;
}
const ImageDesc* FindBitmap(const Name& name) {
    return Get(T().bitmaps, name);
}
const ImageDesc* FindCursor(const Name& name) {
    return Get(T().cursors, name);
}
const ImageDesc* FindIcon(const Name& name) {
    return Get(T().icons, name);
}
// The address returned also serves as the resource's identity: FindResourceA keeps one handle for
// each such address.
const std::string* FindData(const Name& name, const Name& type) {
    std::lock_guard<std::mutex> g(T().lock);
    auto it = T().data.find({KeyOf(name), KeyOf(type)});
    return it == T().data.end() ? nullptr : &it->second;
}

}  // namespace plat::res

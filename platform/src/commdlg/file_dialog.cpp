// GetOpenFileNameA and GetSaveFileNameA: a file chooser built from the
// layer's own dialog and controls. On the left the name field over the
// files of the current folder that match the file type; on the right the
// current folder over its subfolders ("[..]" goes up); below them the file
// types and the chain of folders that leads to the current one.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "commdlg.h"
#include "common.h"
#include "filename.h"
#include "kernel/cp1252.h"
#include "kernel/paths.h"

namespace plat::commdlg {
namespace {

enum : int {
    kNameLabel = 1090,
    kName = 1152,
    kFiles = 1120,
    kTypesLabel = 1089,
    kTypes = 1136,
    kFoldersLabel = 1091,
    kPath = 1088,
    kFolders = 1121,
    kLookInLabel = 1092,
    kLookIn = 1137,
    kReadOnly = 1040,
};

constexpr char kUp[] = "[..]";

struct Chooser {
    OPENFILENAMEA* ofn = nullptr;
    bool save = false;
    std::string title;
    std::string folder;  // Linux path of the folder shown
    std::vector<Filter> filters;
    int filter = 0;  // index into filters
    std::vector<std::string> patterns;
    std::vector<std::string> folderNames;  // the Linux names of the folder list's folders
    std::vector<std::string> fileNames;    // the spellings of the file list's files
    // The file last picked in the list: its name as the name field shows
    // it, and the spelling that leads to it (names that show alike are
    // told apart by the entry picked).
    std::string pickedShown, pickedName;
    std::vector<std::string> chain;  // what the look-in list holds
    std::string chosen;
    bool readOnly = false;
};

std::string joinPatterns(const std::vector<std::string>& p) {
    std::string out;
    for (const std::string& s : p) out += (out.empty() ? "" : ";") + s;
    return out;
}

Layout chooserLayout(const Chooser& c) {
    Layout l(c.title.c_str(), 298, 140);
    const DWORD list = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    const DWORD drop = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    // Left: the name over the files, then the file types; right: the folder
    // over its subfolders, then the way to it; the buttons at the side.
    const short left = 6, leftW = 118, right = 130, rightW = 102, side = 240, sideW = 52;
    l.Add("STATIC", "File &name:", kNameLabel, SS_LEFT, left, 6, leftW, 9);
    l.Add("EDIT", "", kName, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP, left, 16, leftW,
          12);
    l.Add("LISTBOX", "", kFiles, list, left, 31, leftW, 70);
    l.Add("STATIC", "&Folders:", kFoldersLabel, SS_LEFT | WS_GROUP, right, 6, rightW, 9);
    l.Add("STATIC", "", kPath, SS_LEFT | SS_NOPREFIX, right, 18, rightW, 9);
    l.Add("LISTBOX", "", kFolders, list, right, 31, rightW, 70);
    l.Add("STATIC", "List files of &type:", kTypesLabel, SS_LEFT | WS_GROUP, left, 106, leftW, 9);
    l.Add("COMBOBOX", "", kTypes, drop, left, 116, leftW, 80);
    l.Add("STATIC", "Look &in:", kLookInLabel, SS_LEFT | WS_GROUP, right, 106, rightW, 9);
    l.Add("COMBOBOX", "", kLookIn, drop, right, 116, rightW, 80);
    l.Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, side, 6, sideW, 14);
    l.Add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, side, 23, sideW, 14);
    bool hideReadOnly = (c.ofn->Flags & OFN_HIDEREADONLY) != 0;
    l.Add("BUTTON", "&Read only", kReadOnly, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, side, 104,
          sideW, 12, hideReadOnly);
    return l;
}

Chooser* chooserOf(HWND dlg) {
    return reinterpret_cast<Chooser*>(GetWindowLongPtrA(dlg, DWLP_USER));
}

void addStrings(HWND dlg, int id, UINT msg, const std::vector<std::string>& items) {
    HWND ctl = GetDlgItem(dlg, id);
    SendMessageA(ctl, WM_SETREDRAW, FALSE, 0);
    SendMessageA(ctl, msg == LB_ADDSTRING ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
    for (const std::string& s : items)
        SendMessageA(ctl, msg, 0, reinterpret_cast<LPARAM>(s.c_str()));
    SendMessageA(ctl, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(ctl, nullptr, TRUE);
}

// The folder's path as it fits the line above the folder list: leading
// folders give way to "..." when it is too long.
std::string fittedPath(HWND label, const std::string& path) {
    RECT r;
    GetClientRect(label, &r);
    HDC hdc = GetDC(label);
    HGDIOBJ old =
        SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
    auto width = [hdc](const std::string& s) {
        SIZE sz{};
        GetTextExtentPoint32A(hdc, s.c_str(), static_cast<int>(s.size()), &sz);
        return sz.cx;
    };
    std::string shown = path;
    size_t cut = 1;
    while (width(shown) > r.right && (cut = path.find('/', cut + 1)) != std::string::npos)
        shown = "..." + path.substr(cut);
    SelectObject(hdc, old);
    ReleaseDC(label, hdc);
    return shown;
}

// The folder's contents, path and chain, every name as the programs spell it.
void showFolder(HWND dlg, Chooser& c) {
    Listing found = ListFolder(c.folder, c.patterns);
    std::vector<std::string> folders;
    if (c.folder != "/") folders.push_back(kUp);
    for (const std::string& f : found.folders) folders.push_back("[" + f + "]");
    c.folderNames = std::move(found.folderNames);
    c.fileNames = std::move(found.fileNames);
    c.pickedShown.clear();
    c.pickedName.clear();
    addStrings(dlg, kFiles, LB_ADDSTRING, found.files);
    addStrings(dlg, kFolders, LB_ADDSTRING, folders);
    SetDlgItemTextA(
        dlg, kPath,
        fittedPath(GetDlgItem(dlg, kPath), cp1252::ShownText(path::ProgramSpelling(c.folder)))
            .c_str());
    // The look-in list: the folders that lead here, from the root down.
    c.chain = FolderChain(c.folder);
    std::vector<std::string> lines;
    for (size_t i = 0; i < c.chain.size(); ++i)
        lines.push_back(
            i == 0 ? std::string("/")
                   : cp1252::ShownText(path::ProgramSpelling(path::LastComponent(c.chain[i]))));
    addStrings(dlg, kLookIn, CB_ADDSTRING, lines);
    SendDlgItemMessageA(dlg, kLookIn, CB_SETCURSEL, c.chain.size() - 1, 0);
}

void setFolder(HWND dlg, Chooser& c, const std::string& folder) {
    c.folder = folder;
    showFolder(dlg, c);
}

void focusName(HWND dlg) {
    HWND name = GetDlgItem(dlg, kName);
    SetFocus(name);
    SendMessageA(name, EM_SETSEL, 0, -1);
}

// The folder named by the selected line of the folder list.
std::string selectedFolder(HWND dlg, const Chooser& c) {
    HWND list = GetDlgItem(dlg, kFolders);
    LRESULT i = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (i < 0) return "";
    const bool up = c.folder != "/";
    if (up && i == 0) return ParentFolder(c.folder);
    const size_t at = static_cast<size_t>(i) - (up ? 1 : 0);
    if (at >= c.folderNames.size()) return "";
    const std::string& name = c.folderNames[at];
    return c.folder == "/" ? "/" + name : c.folder + "/" + name;
}

void accept(HWND dlg, Chooser& c, const std::string& path) {
    c.chosen = path;
    c.readOnly = IsDlgButtonChecked(dlg, kReadOnly) == BST_CHECKED;
    EndDialog(dlg, IDOK);
}

void onOk(HWND dlg, Chooser& c) {
    // Enter in the folder list opens the folder selected there.
    if (GetFocus() == GetDlgItem(dlg, kFolders)) {
        std::string f = selectedFolder(dlg, c);
        if (!f.empty()) {
            setFolder(dlg, c, f);
            return;
        }
    }
    // The name of the file picked in the list, unchanged, is that file.
    std::string typed = ItemText(dlg, kName);
    if (!c.pickedShown.empty() && typed == c.pickedShown) typed = c.pickedName;
    Outcome o = Evaluate(c.folder, typed, c.save, c.ofn->Flags, c.ofn->lpstrDefExt);
    switch (o.kind) {
        case Outcome::Nothing: return;
        case Outcome::SetFilter:
            c.patterns = o.patterns;
            setFolder(dlg, c, o.folder);
            SetDlgItemTextA(dlg, kName, joinPatterns(c.patterns).c_str());
            focusName(dlg);
            return;
        case Outcome::OpenFolder:
            setFolder(dlg, c, o.path);
            SetDlgItemTextA(dlg, kName, c.save ? "" : joinPatterns(c.patterns).c_str());
            focusName(dlg);
            return;
        case Outcome::Invalid:
        case Outcome::Missing:
            MessageBoxA(dlg, o.message.c_str(), c.title.c_str(), MB_OK | MB_ICONEXCLAMATION);
            focusName(dlg);
            return;
        case Outcome::Ask: {
            UINT icon = c.save && (c.ofn->Flags & OFN_OVERWRITEPROMPT) ? MB_ICONEXCLAMATION
                                                                       : MB_ICONQUESTION;
            if (MessageBoxA(dlg, o.message.c_str(), c.title.c_str(), MB_YESNO | icon) == IDYES)
                accept(dlg, c, o.path);
            else
                focusName(dlg);
            return;
        }
        case Outcome::Accept: accept(dlg, c, o.path); return;
    }
}

void onInit(HWND dlg, Chooser& c, const std::string& initialName) {
    std::vector<std::string> types;
    for (const Filter& f : c.filters) types.push_back(f.description);
    addStrings(dlg, kTypes, CB_ADDSTRING, types);
    if (!c.filters.empty()) SendDlgItemMessageA(dlg, kTypes, CB_SETCURSEL, c.filter, 0);
    SendDlgItemMessageA(dlg, kName, EM_LIMITTEXT, MAX_PATH - 1, 0);
    SetDlgItemTextA(dlg, kName, initialName.c_str());
    if (c.ofn->Flags & OFN_READONLY) CheckDlgButton(dlg, kReadOnly, BST_CHECKED);
    showFolder(dlg, c);
    focusName(dlg);
}

void onCommand(HWND dlg, Chooser& c, int id, int code) {
    switch (id) {
        case IDOK: onOk(dlg, c); return;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return;
        case kFiles: {
            HWND list = GetDlgItem(dlg, kFiles);
            LRESULT i = SendMessageA(list, LB_GETCURSEL, 0, 0);
            char buf[MAX_PATH] = {};
            if (i < 0 || SendMessageA(list, LB_GETTEXTLEN, i, 0) >= MAX_PATH) return;
            if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return;
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
            SetDlgItemTextA(dlg, kName, buf);
            c.pickedShown = ItemText(dlg, kName);
            const size_t at = static_cast<size_t>(i);
            c.pickedName = at < c.fileNames.size() ? c.fileNames[at] : c.pickedShown;
            if (code == LBN_DBLCLK) {
                SetFocus(GetDlgItem(dlg, kName));
                onOk(dlg, c);
            }
            return;
        }
        case kFolders:
            if (code == LBN_DBLCLK) {
                std::string f = selectedFolder(dlg, c);
                if (!f.empty()) setFolder(dlg, c, f);
            }
            return;
        case kTypes:
            if (code == CBN_SELCHANGE) {
                LRESULT i = SendDlgItemMessageA(dlg, kTypes, CB_GETCURSEL, 0, 0);
                if (i < 0 || i >= static_cast<LRESULT>(c.filters.size())) return;
                c.filter = static_cast<int>(i);
                c.patterns = c.filters[static_cast<size_t>(i)].patterns;
                std::string typed = ItemText(dlg, kName);
                if (typed.empty() || HasWildcards(typed))
                    SetDlgItemTextA(dlg, kName, joinPatterns(c.patterns).c_str());
                showFolder(dlg, c);
            }
            return;
        case kLookIn:
            if (code == CBN_SELCHANGE) {
                LRESULT i = SendDlgItemMessageA(dlg, kLookIn, CB_GETCURSEL, 0, 0);
                if (i >= 0 && i < static_cast<LRESULT>(c.chain.size()))
                    setFolder(dlg, c, c.chain[static_cast<size_t>(i)]);
            }
            return;
        default: return;
    }
}

struct InitParam {
    Chooser* chooser;
    std::string name;
};

INT_PTR CALLBACK ChooserProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* init = reinterpret_cast<InitParam*>(lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(init->chooser));
        onInit(dlg, *init->chooser, init->name);
        return FALSE;  // the focus is set
    }
    Chooser* c = chooserOf(dlg);
    if (!c) return FALSE;
    if (msg == WM_COMMAND) {
        onCommand(dlg, *c, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// The current folder's Linux path.
std::string currentFolder() {
    char* cwd = getcwd(nullptr, 0);
    std::string folder = cwd ? cwd : "/";
    free(cwd);
    return folder;
}

bool isFolder(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Where the chooser starts and what its name field shows: a folder in the
// initial name wins over the initial folder, which wins over the current one.
void startingPoint(const OPENFILENAMEA& ofn, std::string& folder, std::string& name) {
    std::string file = ofn.lpstrFile
                           ? std::string(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile))
                           : std::string();
    folder = currentFolder();
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir) {
        std::string dir = Combine(folder, ofn.lpstrInitialDir);
        if (isFolder(dir)) folder = dir;
    }
    name = file;
    size_t sep = file.find_last_of("\\/");
    if (sep != std::string::npos) {
        std::string dir = Combine(folder, file.substr(0, sep + 1));
        if (isFolder(dir)) {
            folder = dir;
            name = file.substr(sep + 1);
        }
    }
}

BOOL runChooser(OPENFILENAMEA* ofn, bool save) {
    Chooser c;
    c.ofn = ofn;
    c.save = save;
    c.title = ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
    c.filters = ParseFilters(ofn->lpstrFilter);
    if (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= c.filters.size())
        c.filter = static_cast<int>(ofn->nFilterIndex) - 1;
    InitParam init{&c, {}};
    startingPoint(*ofn, c.folder, init.name);
    if (HasWildcards(init.name))
        c.patterns = SplitPatterns(init.name);
    else if (!c.filters.empty())
        c.patterns = c.filters[static_cast<size_t>(c.filter)].patterns;

    HWND owner = OwnerWindow(ofn->hwndOwner);
    INT_PTR result = IDCANCEL;
    {
        OwnerDisabled disabled(owner);
        HWND dlg = CreateLayoutDialog(chooserLayout(c), owner, ChooserProc,
                                      reinterpret_cast<LPARAM>(&init));
        if (!dlg) {
            SetExtendedError(CDERR_DIALOGFAILURE);
            return FALSE;
        }
        result = RunModalLoop(dlg);
    }
    if (result != IDOK) return FALSE;
    // The program gets the path as it spells names; the layer's lookup takes
    // it back to the file.
    if (DWORD e = WriteResult(*ofn, path::ProgramSpelling(c.chosen), c.readOnly)) {
        SetExtendedError(e);
        return FALSE;
    }
    if (!c.filters.empty()) ofn->nFilterIndex = static_cast<DWORD>(c.filter) + 1;
    // The folder of the chosen file becomes the current one, unless asked not to.
    if (!(ofn->Flags & OFN_NOCHANGEDIR))
        SetCurrentDirectoryA(path::ProgramSpelling(ParentFolder(c.chosen)).c_str());
    return TRUE;
}

BOOL fileDialog(LPOPENFILENAMEA ofn, bool save) {
    SetExtendedError(0);
    if (!ofn || !AcceptedSize(ofn->lStructSize)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    intptr_t answer = 0;
    if (AskListener(save ? "savefile" : "openfile", ofn->hwndOwner, ofn->Flags, ofn, answer,
                    [&](plat::ModalEvent& e) {
                        e.text = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
                        e.caption.assign(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
                    })) {
        // The handler wrote the path: the rest of the record follows from it.
        if (!answer) return FALSE;
        std::string path(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
        if (DWORD e = WriteResult(*ofn, path, (ofn->Flags & OFN_READONLY) != 0)) {
            SetExtendedError(e);
            return FALSE;
        }
        return TRUE;
    }
    return runChooser(ofn, save);
}

}  // namespace
}  // namespace plat::commdlg

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn) {
    return plat::commdlg::fileDialog(ofn, false);
}

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn) {
    return plat::commdlg::fileDialog(ofn, true);
}

short WINAPI GetFileTitleA(LPCSTR file, LPSTR title, WORD size) {
    if (!file) return -1;
    std::string f = file;
    size_t sep = f.find_last_of("\\/:");
    std::string name = sep == std::string::npos ? f : f.substr(sep + 1);
    if (name.empty() || name.find_first_of("*?") != std::string::npos) return -1;
    if (!title || size <= name.size()) return static_cast<short>(name.size() + 1);
    memcpy(title, name.c_str(), name.size() + 1);
    return 0;
}

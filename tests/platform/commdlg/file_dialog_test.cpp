// The file chooser, driven with input through the public calls: folders,
// filters, typed names and the questions it asks before replacing or
// creating a file; and the harness's answers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commdlg.h"
#include "plat/harness.h"
#include "plat/replace_file.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

// Drives GetOpenFileNameA and GetSaveFileNameA with simulated input on a real folder tree, and
// checks the lists shown, the questions asked and the record filled in. The fixture creates the
// files under the session's folder; a test sets initialDir, calls prepare() to fill the record,
// and then start() to run the blocking call and get the dialog's window. Some tests run several
// choosers in a row inside one s.Start callback and feed each its input in turn, collecting the
// answers in local vectors that are read once the session has exited. Questions and messages are
// found through the session's modal log.
std::string shot(const std::string& name) {
    return std::string(VDECK_BINARY_DIR) + "/" + name;
}

// Pairs of description and pattern, each closed by a zero byte, with the literal's own terminator
// as the empty string that ends the list. It is an array because a std::string built from it would
// stop at the first zero.
const char kDesignFilter[] = "Varko! Terralune (*.VQR, *.VSH)\0*.VQR;*VSH\0All Files (*.*)\0*.*\0";

class FileChooser : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = "Frame";
        ASSERT_TRUE(RegisterClassA(&wc));
        frame = CreateWindowExA(0, "Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                600, nullptr, nullptr, nullptr, nullptr);
        folder = s.Folder() + "/designs";
        // This also creates the designs folder itself, as the parent of Backyard.
        fs::create_directories(folder + "/Backyard");
        fs::create_directories(folder + "/front yard");
        // Other tests count on exactly these five files and two folders, and on the mix of upper
        // and lower case, so an addition here changes their expected lists.
        for (const char* f : {"Deck.VQR", "patio.vqr", "Garden.VSH", "notes.txt", "Shed.VQR.bak"})
            std::ofstream(folder + "/" + f) << "x";
        std::ofstream(folder + "/Backyard/Pool.VQR") << "x";
        s.Run();
    }

    // The record the program fills: as a set-up does, with the older size.
    void prepare(const char* initial, DWORD flags, const char* filter = kDesignFilter,
                 const char* defExt = "VQR") {
        ofn = OPENFILENAMEA{};
        // The chooser accepts this size as well as sizeof(OPENFILENAMEA); a size it does not know,
        // such as 60, is refused with CDERR_STRUCTSIZE.
        ofn.lStructSize = 76;
        ofn.hwndOwner = frame;
        ofn.lpstrFilter = filter;
        ofn.lpstrDefExt = defExt;
        ofn.nMaxFile = sizeof file;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrFile = file;
        ofn.lpstrFileTitle = title;
        // Only the pointer is stored, so initialDir must be set before prepare() and left alone
        // while the chooser runs.
        ofn.lpstrInitialDir = initialDir.c_str();
        ofn.Flags = flags;
        snprintf(file, sizeof file, "%s", initial);
        // Cleared so that a title found afterwards was written by this call and not by an earlier
        // one.
        title[0] = '\0';
    }

    // Runs the chooser on the program thread; returns its window.
    HWND start(bool save) {
        // The callback works on the fixture's members, since start() returns while the chooser is
        // still open.
        s.Start([this, save] {
            result = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
            error = CommDlgExtendedError();
            return 0;
        });
        // The call may already be over, for instance when a modal handler answered it, and then
        // there is no window to look for.
        if (s.Exited()) return nullptr;
        return FindWindowA("#32770", save ? "Save As" : "Open");
    }

    // Returns the lines in the order the list shows them, so comparing against a vector checks the
    // sorting too.
    std::vector<std::string> lines(HWND dlg, int id) {
        HWND list = GetDlgItem(dlg, id);
        std::vector<std::string> out;
        LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char buf[MAX_PATH] = {};
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }

    void click(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        s.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        s.Run();
    }

    // The message box on top, when one is up.
    HWND box() {
        // The log keeps events whose windows are long closed, so it is searched from the newest
        // back and IsWindow passes over boxes already answered.
        for (auto it = s.ModalLog().rbegin(); it != s.ModalLog().rend(); ++it)
            if (it->kind == "messagebox" && IsWindow(it->hwnd)) return it->hwnd;
        return nullptr;
    }

    harness::Session s;
    HWND frame = nullptr;
    std::string folder, initialDir;
    OPENFILENAMEA ofn{};
    char file[512] = {};
    char title[512] = {};
    BOOL result = -1;
    DWORD error = 0;
};

// Ids of the dialog's name field, file list, folder list and file type box, which must match the
// chooser's own.
enum { kName = 1152, kFiles = 1120, kFolders = 1121, kTypes = 1136 };

}  // namespace

TEST_F(FileChooser, SaveAsksBeforeReplacingAFileAndKeepsItOnNo) {
    initialDir = folder;
    prepare("Design1.VQR", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    HWND dlg = start(true);
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(IsWindowEnabled(frame));
    s.SavePng(shot("file_chooser_save.png"));
    s.Type("deck");  // the initial name is selected: typing replaces it
    s.Key(VK_RETURN);
    s.Run();
    HWND question = box();
    ASSERT_TRUE(question) << "replacing a file asks first";
    EXPECT_NE(s.ModalLog().back().text.find("Deck.VQR already exists."), std::string::npos)
        << s.ModalLog().back().text;
    EXPECT_EQ(s.ModalLog().back().caption, "Save As");
    // The mask keeps the bits that MB_YESNO uses, so an icon or default button in the flags does
    // not matter.
    EXPECT_EQ(s.ModalLog().back().flags & MB_YESNO, static_cast<UINT>(MB_YESNO));
    s.SavePng(shot("file_chooser_overwrite.png"));
    click(GetDlgItem(question, IDNO));
    EXPECT_FALSE(s.Exited()) << "No keeps the chooser open";
    EXPECT_TRUE(IsWindow(dlg));

    // The typed name is still in the field after No, so Enter alone raises the same question
    // again.
    s.Key(VK_RETURN);
    s.Run();
    question = box();
    ASSERT_TRUE(question);
    click(GetDlgItem(question, IDYES));
    ASSERT_TRUE(s.Exited());
    EXPECT_TRUE(result);
    EXPECT_EQ(std::string(file), folder + "/Deck.VQR");  // the existing file's own spelling
    EXPECT_EQ(std::string(title), "Deck.VQR");
    // Index of the name within the path: a folder of 10 characters is followed by a slash at index
    // 10, so the name starts at 11. nFileExtension points in the same way just behind the dot.
    EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
    EXPECT_EQ(std::string(file + ofn.nFileExtension), "VQR");
    EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(FileChooser, OpenListsTheFilesOfTheFilterAndTheFolders) {
    initialDir = folder;
    // The initial name is a pattern: it filters the list as the first type does.
    prepare("*.VQR;*.VSH", OFN_CREATEPROMPT | OFN_HIDEREADONLY);
    HWND dlg = start(false);
    ASSERT_TRUE(dlg);
    // notes.txt matches no pattern, and Shed.VQR.bak is left out because its name goes on after
    // .VQR.
    EXPECT_EQ(lines(dlg, kFiles),
              (std::vector<std::string>{"Deck.VQR", "Garden.VSH", "patio.vqr"}));
    EXPECT_EQ(lines(dlg, kFolders),
              (std::vector<std::string>{"[..]", "[Backyard]", "[front yard]"}));

    // The second file type lists every file.
    HWND types = GetDlgItem(dlg, kTypes);
    s.Call([types] {
        // Setting the selection by message sends no notification, so the dialog is told of the
        // change by hand, as a user's choice would tell it.
        SendMessageA(types, CB_SETCURSEL, 1, 0);
        SendMessageA(GetParent(types), WM_COMMAND, MAKEWPARAM(kTypes, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(types));
    });
    s.Run();
    EXPECT_EQ(lines(dlg, kFiles).size(), 5u);

    // A typed pattern filters too, case-insensitively.
    s.Call([dlg] { SetDlgItemTextA(dlg, kName, "*.TXT"); });
    s.Key(VK_RETURN);
    s.Run();
    EXPECT_EQ(lines(dlg, kFiles), (std::vector<std::string>{"notes.txt"}));

    // Double-clicking a folder goes into it; "[..]" comes back out.
    HWND folders = GetDlgItem(dlg, kFolders);
    s.Call([folders] { SendMessageA(folders, LB_SETCURSEL, 1, 0); });
    RECT r;
    GetWindowRect(folders, &r);
    LRESULT h = SendMessageA(folders, LB_GETITEMHEIGHT, 0, 0);
    // One and a half line heights down is the middle of the second line, "[Backyard]", and the 2
    // pixels allow for the border. With lines of 16 pixels that is 2 + 24 = 26.
    s.DoubleClick(r.left + 20, r.top + 2 + static_cast<int>(h) * 3 / 2);
    s.Run();
    // Backyard has no folders of its own, so only the way back out is listed.
    EXPECT_EQ(lines(dlg, kFolders), (std::vector<std::string>{"[..]"}));
    s.Call([dlg] { SetDlgItemTextA(dlg, kName, "*.vqr"); });
    s.Key(VK_RETURN);
    s.Run();
    EXPECT_EQ(lines(dlg, kFiles), (std::vector<std::string>{"Pool.VQR"}));

    // A double click on a file chooses it.
    HWND files = GetDlgItem(dlg, kFiles);
    GetWindowRect(files, &r);
    // Half a line height down falls on the first line, here the only file.
    s.DoubleClick(r.left + 20, r.top + 2 + static_cast<int>(h) / 2);
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_TRUE(result);
    EXPECT_EQ(std::string(file), folder + "/Backyard/Pool.VQR");
    EXPECT_EQ(std::string(title), "Pool.VQR");
}

// The file system spells names in UTF-8, the programs in cp1252: the chooser
// shows the programs' spelling, and what it answers leads back to the file,
// a name with a character that cp1252 cannot hold (o double acute, shown as
// one mark and answered spelled out) too.
TEST_F(FileChooser, NamesOutsideAsciiShowAndOpenAsTheProgramsSpellThem) {
    const std::string names = s.Folder() + "/names";
    // The names are written as UTF-8 bytes because std::filesystem passes them to the system
    // unchanged; C3 B1 is n tilde.
    fs::create_directories(names + "/Dise\xC3\xB1os");
    std::ofstream(names + "/A\xC3\xB1o.VQR") << "year";
    std::ofstream(names + "/\xC5\x91z.VQR") << "oz";
    std::ofstream(names + "/Dise\xC3\xB1os/Casa \xC3\xA9.VQR") << "house";
    initialDir = names;
    std::vector<std::string> chosen, titles;
    // Both choosers run in one callback: when the first is answered the loop opens the second, and
    // the test looks up the new window.
    s.Start([&] {
        for (int i = 0; i < 2; ++i) {
            // The record is prepared afresh for each round, because the previous answer has
            // overwritten the file and title buffers.
            prepare("*.VQR", OFN_HIDEREADONLY | OFN_NOCHANGEDIR);
            chosen.push_back(GetOpenFileNameA(&ofn) ? file : "(cancelled)");
            titles.push_back(title);
        }
        return 0;
    });
    HWND dlg = FindWindowA("#32770", "Open");
    ASSERT_TRUE(dlg);
    // The lists hold cp1252 text: n tilde is the single byte F1, and the character without a
    // cp1252 form appears as the byte 81.
    EXPECT_EQ(lines(dlg, kFiles), (std::vector<std::string>{"\x81z.VQR", "A\xF1o.VQR"}));
    EXPECT_EQ(lines(dlg, kFolders), (std::vector<std::string>{"[..]", "[Dise\xF1os]"}));
    s.SavePng(shot("file_chooser_names.png"));
    // A double click on the name with the stand-in chooses that file.
    HWND files = GetDlgItem(dlg, kFiles);
    RECT r;
    GetWindowRect(files, &r);
    const LRESULT h = SendMessageA(files, LB_GETITEMHEIGHT, 0, 0);
    s.DoubleClick(r.left + 20, r.top + 2 + static_cast<int>(h) / 2);
    s.Run();
    // Into the folder with n tilde, and a name typed in other case.
    dlg = FindWindowA("#32770", "Open");
    ASSERT_TRUE(dlg);
    HWND folders = GetDlgItem(dlg, kFolders);
    GetWindowRect(folders, &r);
    s.DoubleClick(r.left + 20, r.top + 2 + static_cast<int>(h) * 3 / 2);
    s.Run();
    EXPECT_EQ(lines(dlg, kFiles), (std::vector<std::string>{"Casa \xE9.VQR"}));
    HWND name = GetDlgItem(dlg, kName);
    s.Call([name] {
        SetFocus(name);
        SendMessageA(name, EM_SETSEL, 0, -1);
    });
    // C9 is the capital of the E9 in the file's name, so this checks that case is ignored beyond
    // ASCII. The name is typed without its extension, which the chooser has to supply.
    s.Type("CASA \xC9");
    s.Key(VK_RETURN);
    s.Run();
    ASSERT_TRUE(s.Exited());
    // The mark is followed by the character's code point in four hex digits: UTF-8 C5 91 is
    // U+0151. The mark is a separate char because a hex escape takes in every hex digit after it,
    // so "\x810151" would not mean byte 81 followed by 0151.
    const std::string oz = '\x81' + std::string("0151z.VQR");  // spelled out
    EXPECT_EQ(chosen,
              (std::vector<std::string>{names + "/" + oz, names + "/Dise\xF1os/Casa \xE9.VQR"}));
    EXPECT_EQ(titles, (std::vector<std::string>{oz, "Casa \xE9.VQR"}));
    // Opening each answer shows that the spelled-out name really leads back to the file on disk.
    for (const std::string& path : chosen) {
        HFILE f = _lopen(path.c_str(), OF_READ);
        EXPECT_NE(f, HFILE_ERROR) << path;
        _lclose(f);
    }
}

// Two names that show alike (each character one mark): each entry of the
// list, picked with the mouse or the keys, chooses the file it stands for.
TEST_F(FileChooser, NamesThatShowAlikeEachChooseTheirOwnFile) {
    const std::string names = s.Folder() + "/alike";
    fs::create_directories(names);
    std::ofstream(names + "/\xE6\x97\xA5\xE6\x9C\xAC.VQR") << "sun";     // two Japanese characters
    std::ofstream(names + "/\xE4\xB8\xAD\xE5\x9B\xBD.VQR") << "middle";  // two Chinese ones
    initialDir = names;
    std::vector<std::string> chosen;
    s.Start([&] {
        for (int i = 0; i < 2; ++i) {
            // With OFN_CREATEPROMPT a name that led to no file would raise a question, which the
            // loop over the modal log at the end would catch.
            prepare("*.VQR", OFN_CREATEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR);
            chosen.push_back(GetOpenFileNameA(&ofn) ? file : "(cancelled)");
        }
        return 0;
    });
    HWND dlg = FindWindowA("#32770", "Open");
    ASSERT_TRUE(dlg);
    // Each character without a cp1252 form becomes one mark, so two different files give the same
    // line and the text alone cannot tell them apart.
    EXPECT_EQ(lines(dlg, kFiles), (std::vector<std::string>{"\x81\x81.VQR", "\x81\x81.VQR"}));
    // The second entry by a double click.
    HWND files = GetDlgItem(dlg, kFiles);
    RECT r;
    GetWindowRect(files, &r);
    const LRESULT h = SendMessageA(files, LB_GETITEMHEIGHT, 0, 0);
    s.DoubleClick(r.left + 20, r.top + 2 + static_cast<int>(h) * 3 / 2);
    s.Run();
    // The first by the keys: into the list, the first line, Enter.
    dlg = FindWindowA("#32770", "Open");
    ASSERT_TRUE(dlg);
    EXPECT_EQ(GetDlgItem(dlg, kName), GetFocus());
    // The focus starts in the name field; Tab moves it to the file list and Down selects the first
    // line.
    s.Key(VK_TAB);
    s.Key(VK_DOWN);
    s.Run();
    char typed[64] = {};
    GetDlgItemTextA(dlg, kName, typed, sizeof typed);
    // The name field now holds text that fits both files, so Enter has to go by the selected entry
    // and not by what the field says.
    EXPECT_STREQ(typed, "\x81\x81.VQR");
    s.Key(VK_RETURN);
    s.Run();
    ASSERT_TRUE(s.Exited());
    std::vector<std::string> contents;
    for (const std::string& path : chosen) {
        HFILE f = _lopen(path.c_str(), OF_READ);
        EXPECT_NE(f, HFILE_ERROR) << path;
        char buf[16] = {};
        // _lread runs while the arguments are evaluated, so buf is filled before the string is
        // built from it. A failed open gives length 0 and an empty entry.
        contents.emplace_back(buf, f == HFILE_ERROR ? 0 : _lread(f, buf, sizeof buf));
        _lclose(f);
    }
    // The second line was chosen first and holds "sun": its name starts with byte E6 and is listed
    // after the one that starts with E4.
    EXPECT_EQ(contents, (std::vector<std::string>{"sun", "middle"}));
    for (const harness::ModalEvent& e : s.ModalLog())
        EXPECT_NE(e.kind, "messagebox") << "a question was asked: " << e.text;
}

TEST_F(FileChooser, TypedNamesTakeTheDefaultExtensionAndAFolderPart) {
    struct Case {
        const char* typed;
        std::string want;
    } cases[] = {
        {"Deck", "/Deck.VQR"},                     // the default extension, the file's spelling
        {"Backyard\\pool", "/Backyard/Pool.VQR"},  // a folder part in Win32 spelling
        {"..\\designs\\notes.txt", "/notes.txt"},  // ".." and an extension of its own
    };
    std::vector<std::string> got;
    initialDir = folder;
    s.Start([&] {
        // One chooser is opened for each case, and the loop further down types into them in the
        // same order, so got[i] belongs to cases[i].
        for (size_t i = 0; i < std::size(cases); ++i) {
            // With OFN_FILEMUSTEXIST a name resolved to the wrong place would bring up a message
            // instead of being returned unnoticed.
            prepare("", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR);
            got.push_back(GetOpenFileNameA(&ofn) ? file : "(cancelled)");
        }
        return 0;
    });
    for (const Case& c : cases) {
        s.Type(c.typed);
        s.Key(VK_RETURN);
        s.Run();
    }
    ASSERT_TRUE(s.Exited());
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], folder + cases[i].want) << cases[i].typed;
    // The log must hold nothing but the choosers themselves: a message box would mean that a name
    // had been refused on the way.
    for (const auto& e : s.ModalLog()) EXPECT_EQ(e.kind, "openfile") << e.text;
    EXPECT_EQ(fs::current_path().string(), s.Folder())
        << "OFN_NOCHANGEDIR keeps the current folder";
}

TEST_F(FileChooser, NamesThatMustExistAndDoNotAreRefusedWithAMessage) {
    struct Case {
        bool save;
        DWORD flag;
        const char* typed;
        const char* says;
    } cases[] = {
        {false, OFN_FILEMUSTEXIST, "nothing.VQR", "File not found."},
        {true, OFN_PATHMUSTEXIST, "No Such Folder\\Plan.VQR", "Path does not exist."},
    };
    initialDir = folder;
    std::vector<BOOL> results;
    s.Start([&] {
        // These checks run inside the callback, between one chooser's return and the next
        // prepare(), while the record still shows what the cancelled call left.
        for (const Case& c : cases) {
            prepare("", OFN_HIDEREADONLY | c.flag);
            results.push_back(c.save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn));
            EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled is no error";
            EXPECT_STREQ(file, "") << "the name is left as it was";
        }
        return 0;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        s.Type(c.typed);
        s.Key(VK_RETURN);
        s.Run();
        ASSERT_TRUE(box());
        EXPECT_NE(s.ModalLog().back().text.find(c.says), std::string::npos)
            << s.ModalLog().back().text;
        EXPECT_EQ(s.ModalLog().back().flags & MB_ICONEXCLAMATION,
                  static_cast<UINT>(MB_ICONEXCLAMATION));
        s.Key(VK_RETURN);  // OK on the message: the chooser stays
        s.Run();
        EXPECT_FALSE(s.Exited());
        EXPECT_FALSE(box());
        // Escape cancels this chooser, and the callback then opens the one for the next case.
        s.Key(VK_ESCAPE);
        s.Run();
    }
    ASSERT_TRUE(s.Exited());
    EXPECT_EQ(results, (std::vector<BOOL>{FALSE, FALSE}));
}

TEST_F(FileChooser, TheReadOnlyBoxShowsUnlessHiddenAndGivesTheFlag) {
    initialDir = folder;
    std::vector<DWORD> flags;
    s.Start([&] {
        for (DWORD hide : {DWORD(0), DWORD(OFN_HIDEREADONLY)}) {
            prepare("Deck.VQR", hide);
            GetOpenFileNameA(&ofn);
            // Saved at once, because the next prepare() resets the whole record.
            flags.push_back(ofn.Flags);
        }
        return 0;
    });
    HWND dlg = FindWindowA("#32770", "Open");
    ASSERT_TRUE(dlg);
    HWND readOnly = GetDlgItem(dlg, 1040);
    ASSERT_TRUE(IsWindowVisible(readOnly));
    click(readOnly);
    // The name was preset to Deck.VQR, so Enter accepts it without any typing.
    s.Key(VK_RETURN);
    s.Run();
    dlg = FindWindowA("#32770", "Open");
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, 1040)));
    s.Key(VK_RETURN);
    s.Run();
    ASSERT_TRUE(s.Exited());
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_TRUE(flags[0] & OFN_READONLY);
    EXPECT_FALSE(flags[1] & OFN_READONLY);
}

TEST_F(FileChooser, OpeningANameThatDoesNotExistOffersToCreateIt) {
    initialDir = folder;
    prepare("*.VQR;*.VSH", OFN_CREATEPROMPT | OFN_HIDEREADONLY);
    // Registered before the chooser starts, so the question is answered as soon as it comes up and
    // the test needs no click for it.
    s.AnswerMessageBox("Do you want to create it?", IDYES);
    HWND dlg = start(false);
    ASSERT_TRUE(dlg);
    s.Type("New Plan");
    s.Key(VK_RETURN);
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_TRUE(result);
    EXPECT_EQ(std::string(file), folder + "/New Plan.VQR");
    EXPECT_FALSE(fs::exists(folder + "/New Plan.VQR")) << "the chooser creates nothing";
    EXPECT_EQ(s.ModalLog().back().kind, "messagebox");
}

// A link that loops is a name that is there: the chooser takes it as it
// takes a file (the read then refuses it) and does not offer to create it.
TEST_F(FileChooser, ALinkThatLoopsIsNotOfferedForCreation) {
    // The target is relative and therefore resolved in the link's own folder, which makes the link
    // point to itself.
    ASSERT_EQ(symlink("Loop.VQR", (folder + "/Loop.VQR").c_str()), 0);
    initialDir = folder;
    prepare("*.VQR;*.VSH", OFN_CREATEPROMPT | OFN_HIDEREADONLY);
    HWND dlg = start(false);
    ASSERT_TRUE(dlg);
    s.Type("Loop.VQR");
    s.Key(VK_RETURN);
    s.Run();
    ASSERT_TRUE(s.Exited()) << "the chooser asked: " << s.ModalLog().back().text;
    EXPECT_TRUE(result);
    EXPECT_EQ(std::string(file), folder + "/Loop.VQR");
    for (const auto& e : s.ModalLog()) EXPECT_NE(e.kind, "messagebox") << e.text;
}

// The scratch files of writes, one still running and one that died, are
// not the user's: the chooser lists neither, whatever the filter.
TEST_F(FileChooser, TheScratchFilesOfWritesAreNotListed) {
    const std::string deck = folder + "/Deck.VQR";
    // This replacement stays open until the handle is closed at the end, so its write counts as
    // running while the list is read.
    HANDLE running = plat::CreateReplacement(deck.c_str());
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
    const pid_t dying = fork();
    ASSERT_GE(dying, 0);
    // The child leaves its scratch file behind by ending with _exit, which runs no destructors or
    // exit handlers and so leaves alone the session state copied by fork. The exit code is 0 when
    // the file was created and 1 when it was not.
    if (dying == 0) _exit(plat::CreateReplacement(deck.c_str()) == INVALID_HANDLE_VALUE);
    int status = 0;
    // Waiting makes sure that the second writer is really dead before the folder is counted and
    // listed.
    waitpid(dying, &status, 0);
    ASSERT_EQ(status, 0);
    // Five files, two folders and two scratch files make nine. Without this check the test would
    // also pass if no scratch file had been created.
    ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 9);
    initialDir = folder;
    prepare("*.*", OFN_HIDEREADONLY);
    HWND dlg = start(false);
    ASSERT_TRUE(dlg);
    // notes.txt stands before Shed.VQR.bak, so the order ignores case; by byte value the capital S
    // would come first.
    EXPECT_EQ(lines(dlg, kFiles), (std::vector<std::string>{"Deck.VQR", "Garden.VSH", "notes.txt",
                                                            "patio.vqr", "Shed.VQR.bak"}));
    s.Key(VK_ESCAPE);
    s.Run();
    CloseHandle(running);
}

TEST_F(FileChooser, SavingANewNameAsksNothingAndChangesTheCurrentFolder) {
    initialDir = folder;
    prepare("Design1.VQR", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    HWND dlg = start(true);
    ASSERT_TRUE(dlg);
    // Enter accepts the preset Design1.VQR. No such file exists, so OFN_OVERWRITEPROMPT has
    // nothing to ask about.
    s.Key(VK_RETURN);
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_TRUE(result);
    EXPECT_EQ(std::string(file), folder + "/Design1.VQR");
    for (const auto& e : s.ModalLog()) EXPECT_NE(e.kind, "messagebox");
    // OFN_NOCHANGEDIR is not given here, so the chosen file's folder becomes the current one.
    EXPECT_EQ(fs::current_path().string(), folder);
}

TEST_F(FileChooser, TheHarnessAnswersWithAPathAndTheRecordIsCompleted) {
    prepare("Untitled.DXF", OFN_OVERWRITEPROMPT, "DXF Files (*.DXF)\0*.dxf\0", "dxf");
    ofn.lStructSize = sizeof(OPENFILENAMEA);  // the whole record is accepted too
    ofn.lpstrTitle = "Export DXF";
    std::string want = folder + "/Plan.DXF";
    s.OnModal([&](harness::ModalEvent& e, intptr_t& r) {
        if (e.kind != "savefile") return false;
        auto* o = static_cast<OPENFILENAMEA*>(e.data);
        // The handler writes nothing but the path. The title and the two offsets checked below
        // have to be worked out from it by the chooser after the handler returns.
        snprintf(o->lpstrFile, o->nMaxFile, "%s", want.c_str());
        r = TRUE;
        return true;
    });
    EXPECT_EQ(start(true), nullptr);
    ASSERT_TRUE(s.Exited());
    EXPECT_TRUE(result);
    EXPECT_EQ(std::string(title), "Plan.DXF");
    EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
    EXPECT_EQ(std::string(file + ofn.nFileExtension), "DXF");
    const harness::ModalEvent& e = s.ModalLog().back();
    EXPECT_EQ(e.kind, "savefile");
    EXPECT_EQ(e.text, "Export DXF");
    // The event carries the name the record started with, not the one the handler put in its
    // place.
    EXPECT_EQ(e.caption, "Untitled.DXF");
    EXPECT_EQ(e.flags, static_cast<UINT>(OFN_OVERWRITEPROMPT));
}

TEST_F(FileChooser, RecordsOfAnUnknownSizeOrWithoutABufferAreRefused) {
    // Both calls are made directly and not through start(), since a refused record opens no window
    // to wait for; the empty modal log confirms that.
    prepare("", 0);
    ofn.lStructSize = 60;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    // The size is made valid again so that the missing buffer is the only thing left to refuse.
    ofn.lStructSize = sizeof(OPENFILENAMEA);
    ofn.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    EXPECT_TRUE(s.ModalLog().empty());
}

TEST_F(FileChooser, ABufferTooSmallForThePathFailsWithTheSizeItNeeds) {
    initialDir = folder;
    prepare("", OFN_HIDEREADONLY);
    // The record claims only 8 bytes, too few for the full path, although the array behind it is
    // larger.
    ofn.nMaxFile = 8;
    HWND dlg = start(false);
    ASSERT_TRUE(dlg);
    s.Type("Deck.VQR");
    s.Key(VK_RETURN);
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_FALSE(result);
    EXPECT_EQ(error, static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // On this error the first two bytes of the buffer hold the needed size, low byte first: 2C 01
    // would mean 44 + 256 = 300. The casts keep a byte of 80 or more from turning negative.
    size_t need = static_cast<unsigned char>(file[0]) | (static_cast<unsigned char>(file[1]) << 8);
    // The one added at the end is for the terminating zero.
    EXPECT_EQ(need, folder.size() + std::string("/Deck.VQR").size() + 1);
}

TEST_F(FileChooser, TheSessionCanEndWhileTheChooserIsUp) {
    initialDir = folder;
    prepare("", OFN_HIDEREADONLY);
    HWND dlg = start(true);
    ASSERT_TRUE(dlg);
    // A half-typed name leaves the chooser waiting for more input when the test body ends.
    s.Type("half a na");
    s.Run();
    // The fixture's session ends here: the loop unwinds and nothing is left behind.
}

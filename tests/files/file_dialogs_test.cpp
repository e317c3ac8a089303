// The file dialogs: what each set-up and each dialog puts in the shared
// record (file types, default extension, title, flags), what comes back to
// the caller, and that a cancelled dialog changes nothing.
#include <commdlg.h>

#include <functional>

#include "files_fixture.h"

// Checks the file dialog functions without a user at the screen. A test runs a set-up function,
// registers an answer with the harness, then calls a getter that opens the dialog. The answering
// handler copies the dialog's record into `seen` and either writes a path into the caller's buffer
// or reports a cancel. The tests then compare `seen`, the returned name and title, and the shared
// `gFileDialog`. The answer has to be registered before the getter runs, because the dialog opens
// inside that call.
extern OPENFILENAMEA gFileDialog;

namespace {

// The (description, pattern) pairs of a filter string.
std::vector<std::string> FilterParts(const char* filter) {
    // A filter string is a run of NUL-terminated strings ended by an empty one, so the walk steps
    // over one terminator at a time and stops at the empty string. "BMP Files (*.BMP)\0*.bmp\0\0"
    // gives two entries; a null filter gives none.
    std::vector<std::string> out;
    for (const char* p = filter; p && *p; p += std::strlen(p) + 1) out.emplace_back(p);
    return out;
}

// Keeps a null pointer distinguishable from an empty string, and avoids building a std::string
// from null, which is undefined.
std::string Text(const char* s) {
    return s ? s : "(none)";
}

class FileDialogTest : public FilesTest {
protected:
    // Answers the next file dialog: records what it was shown and, unless
    // cancel is set, chooses `path`.
    void Answer(const std::string& path, bool cancel = false) {
        // The path is captured by value because the handler runs after Answer has returned.
        session.OnModal([this, path, cancel](harness::ModalEvent& e, intptr_t& r) {
            if (e.kind != "openfile" && e.kind != "savefile") return false;
            // The cast holds for the two file dialog kinds only, so the check on the kind must
            // come first.
            auto* ofn = static_cast<OPENFILENAMEA*>(e.data);
            // Recorded before the cancel check and before the path overwrites lpstrFile, so
            // `initial` is the text the dialog opened with.
            seen = Seen{e.kind,
                        Text(ofn->lpstrTitle),
                        std::string(ofn->lpstrFile),
                        FilterParts(ofn->lpstrFilter),
                        Text(ofn->lpstrDefExt),
                        ofn->Flags,
                        ofn->hInstance,
                        ofn->hwndOwner};
            if (cancel) {
                r = 0;
                return true;
            }
            // The terminator needs room too: with nMaxFile at 260, a path of 259 characters fits
            // and one of 260 is declined.
            if (path.size() >= ofn->nMaxFile) return false;
            std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
            r = 1;
            return true;
        });
    }

    // Holds strings as copies, since the record's buffer pointers are cleared once the dialog is
    // over.
    struct Seen {
        std::string kind, title, initial;
        std::vector<std::string> filter;
        std::string extension;
        DWORD flags = 0;
        HINSTANCE instance = nullptr;
        HWND owner = nullptr;
    } seen;
};

TEST_F(FileDialogTest, EachDialogShowsItsFileTypesTitleAndFlags) {
    const HWND frame = gPlanWindow;  // any window stands for the frame here
    const HINSTANCE saved = gAppInstance;
    gAppInstance = GetModuleHandleA(nullptr);
    // With a null instance, the rows that expect one and the rows that expect none would compare
    // alike.
    ASSERT_NE(gAppInstance, nullptr);
    using Getter = bool (*)(HWND, std::string&, std::string&);
    // One row pairs a set-up with a getter and lists what the dialog must receive. A title of
    // "(none)" means a null pointer, and `instance` tells whether gAppInstance or null is
    // expected.
    struct Case {
        void (*setUp)(HWND);
        Getter get;
        const char* initial;
        const char* kind;
        const char* title;
        std::vector<std::string> filter;
        const char* extension;
        DWORD flags;
        bool instance;
    } cases[] = {
        {InitFileDialogs,
         GetImportObjectName,
         "*.VOB",
         "openfile",
         "Import Varko! 3D Object",
         {"Varko! 3D Object (*.VOB)", "*.VOB"},
         "VOB",
         0,
         true},
        {InitDesignFileDialog,
         GetOpenDesignName,
         "*.VQR;*.VSH",
         "openfile",
         "(none)",
         {"Varko! Terralune (*.VQR, *.VSH)", "*.VQR;*VSH"},
         "VQR",
         OFN_CREATEPROMPT | OFN_HIDEREADONLY,
         false},
        {InitSaveDesignDialog,
         GetSaveDesignName,
         "Design1.VQR",
         "savefile",
         "(none)",
         {"Varko! Terralune (*.VQR)", "*.VQR"},
         "VQR",
         OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
         false},
        {SetupDXFFileDialog,
         GetDXFExportName,
         "Untitled.DXF",
         "savefile",
         "Export DXF",
         {"DXF Files (*.DXF)", "*.dxf"},
         "dxf",
         OFN_OVERWRITEPROMPT,
         false},
        // The DXF dialogs set their file types themselves, whatever was set up.
        {InitSaveDesignDialog,
         GetDXF3DExportName,
         "Untitled.DXF",
         "savefile",
         "Export 3D DXF",
         {"DXF Files (*.DXF)", "*.dxf"},
         "dxf",
         OFN_OVERWRITEPROMPT,
         false},
        {SetupBMPFileDialog,
         GetExportBMPName,
         "Untitled.BMP",
         "savefile",
         "Export BMP",
         {"BMP Files (*.BMP)", "*.bmp"},
         "bmp",
         OFN_OVERWRITEPROMPT,
         false},
    };
    for (const Case& c : cases) {
        // Some rows share the title "(none)", so the initial name is added to tell failures apart.
        const std::string what = c.title + std::string(" / ") + c.initial;
        c.setUp(frame);
        Answer(Path("Chosen.X"));
        // `name` works both ways: it carries the initial text in and the chosen path out.
        std::string name = c.initial, title;
        ASSERT_TRUE(c.get(frame, name, title)) << what;
        EXPECT_EQ(seen.kind, c.kind) << what;
        EXPECT_EQ(seen.title, c.title) << what;
        EXPECT_EQ(seen.initial, c.initial) << what;
        EXPECT_EQ(seen.filter, c.filter) << what;
        EXPECT_EQ(seen.extension, c.extension) << what;
        // The flags the dialog was given, before it adds its own results.
        EXPECT_EQ(seen.flags, c.flags) << what;
        EXPECT_EQ(seen.instance, c.instance ? gAppInstance : nullptr) << what;
        EXPECT_EQ(seen.owner, frame) << what;
        EXPECT_EQ(name, Path("Chosen.X")) << what;
        EXPECT_EQ(title, "Chosen.X") << what;
    }
    gAppInstance = saved;
}

// The import dialog goes first because it sets a title and an instance, which gives the second
// set-up something to clear. Flags are 0 here although the open dialog is shown with some: the
// getter adds them, not the set-up.
TEST_F(FileDialogTest, ASetUpClearsWhatAnEarlierDialogLeft) {
    InitFileDialogs(gPlanWindow);
    Answer(Path("a.VOB"));
    std::string name = "*.VOB", title;
    ASSERT_TRUE(GetImportObjectName(gPlanWindow, name, title));
    InitDesignFileDialog(gPlanWindow);
    EXPECT_EQ(gFileDialog.lpstrTitle, nullptr);
    EXPECT_EQ(gFileDialog.Flags, 0u);
    EXPECT_EQ(gFileDialog.hInstance, nullptr);
    EXPECT_EQ(gFileDialog.nFilterIndex, 0u);
    // The caller's buffers never stay in the shared record.
    EXPECT_EQ(gFileDialog.lpstrFile, nullptr);
    EXPECT_EQ(gFileDialog.lpstrFileTitle, nullptr);
}

TEST_F(FileDialogTest, ACancelledDialogLeavesNameAndTitle) {
    InitSaveDesignDialog(gPlanWindow);
    // The empty path is never used, as the handler returns on cancel before reaching it.
    Answer("", true);
    // Both start out non-empty so that clearing either would show.
    std::string name = "Design7.VQR", title = "before";
    EXPECT_FALSE(GetSaveDesignName(gPlanWindow, name, title));
    EXPECT_EQ(name, "Design7.VQR");
    EXPECT_EQ(title, "before");
}

TEST_F(FileDialogTest, ALongPathComesBackWhole) {
    std::string folder = session.Folder();
    while (folder.size() < 700) folder += "/a_rather_long_folder_name";
    // The folder has at least 700 characters and the file part adds 16, well past the 260 of
    // MAX_PATH. The folders need not exist, since the path is only passed back as text.
    const std::string path = folder + "/Garden Plan.VQR";
    InitDesignFileDialog(gPlanWindow);
    Answer(path);
    std::string name = "*.VQR;*.VSH", title;
    // Also depends on the getter's buffer size: if it could not hold the path, the handler would
    // decline to answer.
    ASSERT_TRUE(GetOpenDesignName(gPlanWindow, name, title));
    EXPECT_EQ(name, path);
    EXPECT_EQ(title, "Garden Plan.VQR");
}

}  // namespace

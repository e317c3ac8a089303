// Tool windows and tool buttons: the current tool's sunken look, the hover
// highlight and its help text, the instant buttons and the floor pop-up.
#include "tests/shell/shell_b_program.h"

#include "shell/shell.h"
#include "shell/tool_windows.h"
#include "tools/tools.h"

namespace {

using ToolWindows = ShellProgram;

TEST_F(ToolWindows, StartedProgramLooksRight) {
    Shot("started");
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
}

}  // namespace

// Start and end of the layer's life in a process.
#pragma once

#include <cstdint>
#include <string>

namespace plat::runtime {

// Records the program's arguments (for GetCommandLine and the module name).
void SetArgs(int argc, char** argv);
const std::string& CommandLine();  // the arguments after the program name
// Chooses and opens the backend; on failure says why.
bool OpenDisplay(std::string& error);
// Destroys every window and GDI object and closes the backend, so that leak
// checks see a clean heap. The layer can be opened again afterwards (tests).
void Shutdown();

// Registered by subsystems that keep state to release at shutdown.
void AtShutdown(void (*fn)());
// Released after every AtShutdown hook: loaded libraries, whose window
// procedures the windows destroyed at shutdown may still call.
void AtShutdownLast(void (*fn)());

// The file the program's own module answers for (GetModuleFileName of no
// module); empty: the running executable. The harness sets it so that a
// program started in a test finds its folder where the test put it.
void SetProgramFile(const std::string& linuxPath);
const std::string& ProgramFile();

// The process that started this one, as the tool help snapshot lists this
// process's parent; 0: the one the system says. The harness, which runs a
// program in the test's own process, names that process: the test started
// the program, and its stand-ins for other programs speak from there.
void SetStartedBy(uint32_t processId);
uint32_t StartedBy();

}  // namespace plat::runtime

// The platform clock behind GetTickCount, Sleep and message times: real
// monotonic milliseconds, or a virtual clock under the test harness that
// advances a fixed step at every read and poll, so that tick-count loops
// always end.
#pragma once

#include <cstdint>

namespace plat::clock {

uint32_t Now();   // the current time; under the virtual clock a read advances it
uint32_t Peek();  // the current time without advancing
void Poll();      // a poll happened (advances the virtual clock)
void Sleep(uint32_t ms);
void UseVirtual(bool on);
bool IsVirtual();
void AdvanceTo(uint32_t t);  // virtual only: moves forward to t (never back)
void SetStep(uint32_t ms);   // virtual advance per read and poll (default 1)

}  // namespace plat::clock

// Test harness (filled in with the window manager).

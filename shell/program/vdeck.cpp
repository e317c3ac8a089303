// V!DECK: main() comes from platform_main, WinMain from the shell library.

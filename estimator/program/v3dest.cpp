// V!3DEST: main() comes from platform_main, WinMain from the estimator library.

// The application library is filled in by the model and the shell.

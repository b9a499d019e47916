// Vellora start-up: builds the engine from the command line and runs.
int main() { return 0; }

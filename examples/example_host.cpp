// Placeholder example host.
int main() { return 0; }

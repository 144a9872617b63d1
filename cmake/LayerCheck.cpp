// Linked with every object of one library and only the libraries under it: an object that calls
// into a library above its own fails to link.
int main() { return 0; }

// romwriter: prepares the programming ROM of a two-way FM radio and sends it to a ROM writer.
int main() { return 0; }

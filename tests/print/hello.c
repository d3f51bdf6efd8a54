/* hello.c - a small file for the print drivers. */
#include <stdio.h>

#define GREETING "Hello, <world> & \"all\"\n"

static const int count = 3;  // a (bracketed) comment

int main(void) {
	for (int i = 0; i < count; i++)
		printf(GREETING);
	return 0;	/* tab before */
}

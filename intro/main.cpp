/*
 * Starts the program by running the intro and returning its exit status.
 */
#include "show_app.h"

int main() { return intro::RunIntro(); }

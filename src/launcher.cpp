/*
 * Passes the command line to launch::run, whose result becomes the exit status.
 */
#include "launch/LaterStart.h"

int main(int argc, char** argv)
{
    return launch::run(argc, argv);
}

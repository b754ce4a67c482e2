/*
 * Hands the arguments to ProgramEntry::run and exits with what it returns.
 */
#include "app/ProgramEntry.h"

int main(int argc, char** argv)
{
    return ProgramEntry::run(argc, argv);
}

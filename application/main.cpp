/*
 * Hands the command line to runQuorvanta and returns its result as exit status.
 */
#include "application/ApplicationMain.h"

int main(int argc, char **argv)
{
    return runQuorvanta(argc, argv);
}

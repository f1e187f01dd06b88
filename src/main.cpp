/*
 * Hands the command line to ScenovoApp::run and returns its result as the exit code.
 */
#include "app/ScenovoApp.h"

int main(int argc, char *argv[])
{
    return scenovo::ScenovoApp::run(argc, argv);
}

#include "app/program/LynvaleMain.h"

int main(int argc, char** argv) { return LynvaleMain(argc, argv); }

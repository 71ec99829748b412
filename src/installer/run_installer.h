// The program's main sequence.
#pragma once

void RunInstaller();

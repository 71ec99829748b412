// "VUZ ?": the syntax of VUZ, then the logger's own usage text.
#pragma once

void ShowSyntax();

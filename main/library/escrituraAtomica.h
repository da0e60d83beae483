#pragma once

// The library's files are written with the platform's checked atomic write, as the settings
// file is.
#include "plataforma/escrituraAtomica.h"

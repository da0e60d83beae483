#include "soporte/ModeloPrueba.h"

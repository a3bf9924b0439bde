#include "kinds/postgres/UPostgresWriter.h"

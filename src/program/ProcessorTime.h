#pragma once
// The processor time the whole program has used, in seconds: every thread, user and system.

double ProcessorSeconds();

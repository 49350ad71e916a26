#pragma once
// Ordered dithering: a fixed threshold pattern keeps shading regular and calm.

// The 8x8 Bayer threshold at pixel (x, y), in (0, 1).
double BayerThreshold(int x, int y);

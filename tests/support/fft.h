// An in-place radix-2 FFT, for the spectra that tests and benchmarks compare
// renders by.
#pragma once

#include <complex>
#include <vector>

// Replaces `a` (its length a power of two) by its discrete Fourier transform.
void Fft(std::vector<std::complex<double>>& a);

#pragma once
// Which forms of the field computations the window runs. By default the fast ones: samples in
// vector lanes, long commands on the worker pool. With POLTRAX_FIELD=plain in the environment,
// the plain forms they are held to, pixel for pixel: for comparing, and for watching a long
// command take its time.

bool PlainFieldForms();
// For tests: chooses the forms from now on.
void UsePlainFieldForms(bool plain);

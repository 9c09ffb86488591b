// Every record the program keeps, as at power-on: what a fresh start of the
// program finds, whatever an earlier run in the same process left.
#pragma once

void reset_to_power_on();

#pragma once
// Whether the server runs with administrator rights. Here that is the effective user id 0:
// the rights the server needs are those of the superuser, and the group test of a Windows
// access token has no counterpart. Windows 9x answered true; that platform does not occur.

// True for effective user id 0, or when the test setting below is on.
bool IsAdministrator();

// A test setting, off unless the environment variable "GANTRY_TEST_NO_ADMIN_CHECK" is "1":
// tests run the server as an ordinary user with the test turned off. It grants no rights;
// the server then simply has the rights of the user who started it.
bool AdministratorCheckDisabled();

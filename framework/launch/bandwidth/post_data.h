#pragma once
// The bandwidth report: one HTTP request with a form-encoded body to the maker's logging
// script. The answer is a text of two lines, "<outcome>\r\n<reply>": the outcome is
// "Success" or the message of the failure that ended the request, the reply the bytes the
// script sent back (at most what the first data-available report offered). Failures never
// leave PostData; they are its result.
//
// Internet failures read "<step>: <system text> (<code>)!" with the step that failed
// ("InternetCrackUrl", "InternetConnect", "HttpOpenRequest", "HttpSendRequest",
// "HttpQueryInfo", "InternetReadFile"); a status other than 200 reads
// "HttpQueryInfo with HTTP_QUERY_STATUS_CODE returned <status>!".

#include "platform/rtl/types.h"

AnsiString PostData(const AnsiString& Url, const AnsiString& Verb, const AnsiString& Body);

// A value for a form body (application/x-www-form-urlencoded): letters, digits and "-._~"
// stay, a blank becomes "+", every other byte "%XX".
AnsiString FormEncode(const AnsiString& Value);

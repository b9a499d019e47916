#pragma once
// An unsent e-mail as a message file (.eml) that a mail program opens as a
// draft: the desktop's stand-in for the phone's composer, which keeps the
// attachment inside the message instead of dropping it.
#include <string>

namespace plat {

struct MailDraft {
    std::string to, subject, body;
    std::string attachmentName;   // file name shown to the recipient
    std::string attachmentType;   // MIME type; anything not of the form type/subtype is sent as octet-stream
    std::string attachmentBytes;
};

// The message text, CR LF line ends. Header values lose their line breaks,
// so no text can add headers of its own; texts outside ASCII are encoded.
std::string formatMailDraft(const MailDraft& draft);

// Standard base64 with lines of 76 characters, each ended by CR LF.
std::string base64Lines(const std::string& bytes);

}  // namespace plat

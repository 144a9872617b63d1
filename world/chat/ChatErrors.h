/*
 * Each helper fixes the status, code and name of one refusal and takes over the caller's text;
 * handlers pass the resulting Failure to SendChatError, which writes the response.
 */
#pragma once
// The chat service's error answers: an HTTP status, a numeric code, its name and a message.
#include "world/chat/ChatService.h"

namespace world::chat_errors {

inline ChatService::Failure InvalidParameter(std::string message) {
    return {400, 400100, "InvalidParameter", std::move(message)};
}
inline ChatService::Failure Unauthorized(std::string message) {
    return {401, 400401, "InvalidSession", std::move(message)};
}
inline ChatService::Failure NotMember(std::string message) {
    return {403, 400403, "NotAMember", std::move(message)};
}
// Shares status 403 with NotMember, so a client tells the two apart by the numeric code or its
// name.
inline ChatService::Failure NotAllowed(std::string message) {
    return {403, 400404, "NotAllowed", std::move(message)};
}
inline ChatService::Failure NotFound(std::string message) {
    return {404, 400201, "NotFound", std::move(message)};
}
inline ChatService::Failure TooLarge(std::string message) {
    return {413, 400111, "RequestTooLarge", std::move(message)};
}
// Also a 413; code 400413 marks an oversized file part, 400111 a refused request body.
inline ChatService::Failure FileTooLarge(std::string message) {
    return {413, 400413, "FileTooLarge", std::move(message)};
}

}  // namespace world::chat_errors

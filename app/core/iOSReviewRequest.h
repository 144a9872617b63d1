#pragma once
// Counts the review prompts the app has asked for on this install ("IOSRequest").
class iOSReviewRequest {
  public:
    // Adds one prompt and logs the new count.
    static void Request();
};

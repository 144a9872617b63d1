#pragma once
// The pairing protocol's controller. The chat reads `iSentPair` when it creates the couple's channel.
class PairingManager {
  public:
    // True on the phone that typed the partner's code in this app run.
    static inline bool iSentPair = false;
};

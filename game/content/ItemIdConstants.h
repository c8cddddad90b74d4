#pragma once

namespace lm {

// The catalogue ids that the game's rules single out; they cut the id space into ranges.
struct ItemIdConstants {
    int idStarTA = 0;        // first feed id
    int idEndTA = 0;         // last feed id
    int idBinhtuoinuoc = 0;  // watering can
    int idCua = 0;           // saw
    int idThuocno = 0;       // dynamite
    int idKeo = 0;           // scissors
    int idXeng = 0;          // shovel
    int idSpeedTime = 0;     // growth pill
};

}  // namespace lm

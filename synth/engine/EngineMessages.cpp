/*
 * Decodes packed short messages and applies them to every part listed for the channel.
 * ChannelMessage checks a part's receive switches and ranges, then starts or stops notes, stores
 * values or passes controllers to ControlChange. Parameter numbers take several messages:
 * ParameterNumber selects a registered or non-registered parameter, and later data entry messages
 * write to it, so the selection flags in the part carry state between calls. Changes reach
 * sounding voices through refresh bits on the part's voice list, the dirty mask or the helpers
 * that reapply levels and rates.
 */
#include <algorithm>

#include "synth/engine/ToneGeneratorEngine.h"

// Short messages: port select, channel dispatch, the controller table, registered and
// non-registered parameter numbers, mode messages.
namespace synth {

void ToneGeneratorEngine::PutEngineShortMessage(uint32_t word) {
  const int status = static_cast<int>(word & 0xFF);
  const int d1 = static_cast<int>((word >> 8) & 0x7F);
  const int d2 = static_cast<int>((word >> 16) & 0x7F);
  if (status == 0xF5) {
    // The port stays selected for later messages. Data 1 to 126 selects ports 0 to 125, and 0 or
    // 127 falls back to port 0.
    m_port = d1 >= 1 && d1 <= 126 ? d1 - 1 : 0;
    return;
  }
  // There is no running status: a word whose low byte is not a status byte is dropped.
  if ((status & 0x80) == 0) return;
  const int kind = (status >> 4) & 7;
  if (kind == 7) return;
  // The modulo makes every sixteenth port alias to the first. Port 1 gives channels 16 to 31,
  // which are dropped below, but port 16 gives 256 % 256 = 0 and is accepted.
  const int channel = (m_port * 16 + (status & 15)) % 256;
  if (channel > 15) return;
  DispatchChannelMessage(kind, channel, d1, d2);
}

void ToneGeneratorEngine::DispatchChannelMessage(int kind, int channel, int d1, int d2) {
  for (uint8_t part : m_channelParts[channel]) {
    // The value 127 ends the part list.
    if (part == 127) break;
    ChannelMessage(kind, m_parts[part], d1, d2);
  }
}

void ToneGeneratorEngine::ChannelMessage(int kind, PartRecord& p, int d1, int d2) {
  switch (kind) {
    case 0: NoteOff(p, d1); break;
    case 1:
      if (d2 == 0) {
        // Velocity 0 means note off and skips the receive switch and range tests, so a sounding
        // note can still be stopped after those settings change.
        NoteOff(p, d1);
      } else if (p.Rx(rx::kNotes) && d1 >= p.image[pp::kNoteLow] && d1 <= p.image[pp::kNoteHigh] &&
                 d2 >= p.image[pp::kVelLow] && d2 <= p.image[pp::kVelHigh]) {
        NoteOn(p, d1, d2);
      }
      break;
    case 2:
      if (p.Rx(rx::kKeyPressure) && d1 >= 36 && d1 <= 97) {
        p.keyPressure[d1] = static_cast<uint8_t>(d2);
        p.dirty = 0x3F;
      }
      break;
    case 3:
      // Mode messages, 120 and up, bypass the part's control receive switch.
      if (d1 >= 120) {
        ControlChange(p, d1, d2);
      } else if (p.Rx(rx::kControl)) {
        if (d1 == p.image[pp::kAc1Number]) p.ac1Value = d2;
        if (d1 == p.image[pp::kAc2Number]) p.ac2Value = d2;
        ControlChange(p, d1, d2);
        p.dirty = 0x3F;
      }
      break;
    case 4: {
      if (!p.Rx(rx::kProgram)) break;
      // Blocks program changes on a drum part receiving on channel index 9 unless its bank MSB is
      // 126 or 127. This applies only in system mode 1 with a standard level other than 2.
      const bool refused = m_standardLevel != 2 && p.image[pp::kRxChannel] == 9 && p.Drum() &&
                           m_systemMode == 1 && p.bankMsb != 126 && p.bankMsb != 127;
      if (refused) break;
      p.program = d1;
      ProgramChange(p);
      break;
    }
    case 5:
      if (p.Rx(rx::kChannelPressure)) {
        p.channelPressure = d1;
        p.dirty = 0x3F;
      }
      break;
    case 6:
      if (p.Rx(rx::kPitchBend)) {
        p.pitchBend = d1 + 128 * d2;
        BendChanged(p);
      }
      break;
    default: break;
  }
}

void ToneGeneratorEngine::BendChanged(PartRecord& p) {
  // The 14-bit range is one step short upwards, so the top two values are rounded to 16384 and
  // full bend is equal both ways. A range of 2 gives 1600 * 8192 / 65536 = 200.
  const int bend = p.pitchBend >= 16382 ? 16384 : p.pitchBend;
  const auto factor = static_cast<int16_t>((p.image[pp::kBend + pp::kPitch] - 64) * 800);
  p.bendOffset = factor * (bend - 8192) / 65536;
  p.dirty = 0x3F;
  for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) m_voices[v].refresh |= 2;
}

void ToneGeneratorEngine::ControlChange(PartRecord& p, int cc, int value) {
  auto rxOn = [&p](int which) { return p.Rx(which) != 0; };
  switch (cc) {
    case 0:
      if (!m_rxBankSelect) break;
      // At standard level 1 part 0 ignores bank select. Other parts with the receive switch off
      // still take MSB 0 or 127, while their LSB is forced to 0.
      if (m_standardLevel == 1) {
        if (PartIndex(p) != 0 && (rxOn(rx::kBankSelect) || value == 0 || value == 127)) p.bankMsb = value;
      } else if (rxOn(rx::kBankSelect)) {
        p.bankMsb = value;
      }
      break;
    case 32:
      if (!m_rxBankSelect) break;
      if (m_standardLevel == 1) {
        if (PartIndex(p) != 0) p.bankLsb = rxOn(rx::kBankSelect) ? value : 0;
      } else if (rxOn(rx::kBankSelect)) {
        p.bankLsb = value;
      }
      break;
    case 1: if (rxOn(rx::kModulation)) p.modulation = value; break;
    case 5: p.image[pp::kPortaTime] = static_cast<uint8_t>(value); break;
    case 6: DataEntryMsb(p, value); break;
    case 38: DataEntryLsb(p, value); break;
    case 7:
      if (rxOn(rx::kVolume)) {
        p.image[pp::kVolume] = static_cast<uint8_t>(value);
        ReapplyLevels(p);
      }
      break;
    // A pan of 0 is stored as 1, so this controller never writes 0.
    case 10: if (rxOn(rx::kPan)) p.image[pp::kPan] = static_cast<uint8_t>(value == 0 ? 1 : value); break;
    case 11:
      if (rxOn(rx::kExpression)) {
        p.expression = value;
        ReapplyLevels(p);
      }
      break;
    case 64: if (rxOn(rx::kSustain)) SustainPedal(p, value >= 64); break;
    case 65: if (rxOn(rx::kPortamento)) p.image[pp::kPortaSwitch] = value >= 64 ? 1 : 0; break;
    case 66: if (rxOn(rx::kSostenuto)) SostenutoPedal(p, value >= 64); break;
    case 67: if (rxOn(rx::kSoftPedal)) p.softPedal = value >= 64; break;
    case 71: p.image[pp::kResonance] = static_cast<uint8_t>(value); break;
    case 72:
      p.image[pp::kRelease] = static_cast<uint8_t>(value);
      // While the sustain pedal is down only the stored value changes, and release rates already
      // set in voices are left alone.
      if (!p.sustain) UpdateReleases(p);
      break;
    case 73:
      p.image[pp::kAttack] = static_cast<uint8_t>(value);
      ReapplyAttacks(p);
      break;
    case 74: p.image[pp::kCutoff] = static_cast<uint8_t>(value); break;
    case 75: p.image[pp::kDecay] = static_cast<uint8_t>(value); break;
    case 76: p.image[pp::kVibRate] = static_cast<uint8_t>(value); break;
    case 77: p.image[pp::kVibDepth] = static_cast<uint8_t>(value); break;
    case 78: p.image[pp::kVibDelay] = static_cast<uint8_t>(value); break;
    case 84:
      p.portaControlKey = value;
      p.portaFromControl = true;
      break;
    case 91: p.image[pp::kReverb] = static_cast<uint8_t>(value); break;
    case 93: p.image[pp::kChorus] = static_cast<uint8_t>(value); break;
    case 94: if (m_effects.SystemConnection()) p.image[pp::kVariation] = static_cast<uint8_t>(value); break;
    case 96:
    case 97:
      // Increment and decrement work only in system mode 1 and not while a non-registered
      // parameter is selected. The new value is sent through both data entry methods, so fine
      // tuning keeps its low seven bits. Steps beyond 0 or 127 are ignored.
      if (m_systemMode == 1 && (p.nrpnFlags & 4) == 0) {
        const int next = p.dataEntry + (cc == 96 ? 1 : -1);
        if (next >= 0 && next <= 127) {
          p.dataEntry = next;
          DataEntryMsb(p, next);
          DataEntryLsb(p, p.dataLsb);
        }
      }
      break;
    case 98: case 99: case 100: case 101: ParameterNumber(p, cc, value); break;
    case 120: if (value == 0) DampPart(p); break;
    case 121: if (value == 0) ResetAllControllers(p); break;
    case 123: case 124: case 125: if (value == 0) AllNotesOff(p); break;
    case 126:
      // Mono mode accepts counts from 0 to 16, unlike the other mode messages here, which need 0.
      // Both poly and mono also damp the part, even if the mode was already set.
      if (value <= 16) {
        p.image[pp::kPoly] = 0;
        DampPart(p);
      }
      break;
    case 127:
      if (value == 0) {
        p.image[pp::kPoly] = 1;
        DampPart(p);
      }
      break;
    default: break;
  }
  // Data entry is left out because its handlers announce their own changes. All other controllers
  // mark the part's voices, even when the receive switch refused the value.
  if (cc != 6 && cc != 38 && cc != 96 && cc != 97) {
    for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) m_voices[v].refresh |= 1;
  }
}

void ToneGeneratorEngine::ParameterNumber(PartRecord& p, int cc, int value) {
  const bool registered = cc >= 100;
  if (!p.Rx(registered ? rx::kRpn : rx::kNrpn)) return;
  const bool msb = cc == 99 || cc == 101;
  int& mine = registered ? (msb ? p.rpnMsb : p.rpnLsb) : (msb ? p.nrpnMsb : p.nrpnLsb);
  const int other = registered ? (msb ? p.rpnLsb : p.rpnMsb) : (msb ? p.nrpnLsb : p.nrpnMsb);
  uint8_t& flags = registered ? p.rpnFlags : p.nrpnFlags;
  uint8_t& otherFlags = registered ? p.nrpnFlags : p.rpnFlags;
  // Flag 4 marks the active selection, and clearing it in the other family means data entry can
  // reach only one of them. Flags 1 and 2 record that the LSB and MSB have arrived.
  otherFlags &= static_cast<uint8_t>(~4);
  const uint8_t myBit = msb ? 2 : 1;
  const uint8_t otherBit = msb ? 1 : 2;
  // Both halves at 127 deselect everything in both families. The halves are reset to 127, so after
  // a reset a single 127 is enough to get here.
  if (value == 127 && other == 127) {
    p.rpnMsb = p.rpnLsb = p.nrpnMsb = p.nrpnLsb = 127;
    p.rpnFlags = p.nrpnFlags = 0;
    p.dataMsbReceived = p.dataLsbReceived = false;
    return;
  }
  // The selection becomes active once the other half has been received, in either order. Sending
  // 101 = 0 sets flag 2, then 100 = 2 sets flags 4 and 1.
  if (value != 127 && (flags & otherBit) != 0) {
    flags |= 4;
    p.dataMsbReceived = p.dataLsbReceived = false;
  }
  mine = value;
  flags |= myBit;
  // Loads the present setting so that increment and decrement start from it. A fine tune of 0
  // gives 8192 >> 7 = 64.
  if (registered && (flags & 4) != 0 && p.rpnMsb == 0) {
    if (p.rpnLsb == 0) p.dataEntry = p.bendRange;
    if (p.rpnLsb == 1) p.dataEntry = (p.fineTune + 8192) >> 7;
    if (p.rpnLsb == 2) p.dataEntry = p.coarseTune + 64;
  }
}

void ToneGeneratorEngine::DataEntryMsb(PartRecord& p, int v) {
  p.dataEntry = v;
  p.dataMsbReceived = true;
  if ((p.rpnFlags & 4) != 0 && p.Rx(rx::kRpn) && p.rpnMsb == 0) {
    switch (p.rpnLsb) {
      case 0:
        p.bendRange = std::min(v, 24);
        p.dataEntry = p.bendRange;
        // The part image must be updated before BendChanged, which reads the range from there
        // rather than from bendRange.
        p.image[pp::kBend + pp::kPitch] = static_cast<uint8_t>(64 + p.bendRange);
        BendChanged(p);
        break;
      case 1:
        // An LSB that came first is combined here and then used up. Without one, 64 gives 128 * 64
        // - 8192 = 0.
        p.fineTune = (p.dataLsbReceived ? p.dataLsb + 128 * v : 128 * v) - 8192;
        p.dataLsbReceived = false;
        MarkPartChanged(p);
        break;
      case 2:
        p.coarseTune = std::clamp(v, 40, 88) - 64;
        MarkPartChanged(p);
        break;
      case 5:
        p.modRangeMsb = v;
        p.modRange = 128 * v;
        p.dataLsbReceived = false;
        p.image[pp::kModWheel + pp::kLfoPitch] =
            static_cast<uint8_t>(p.modRange < 820 ? p.modRange * 5 / 32 : 127);
        break;
      default: break;
    }
  } else if ((p.nrpnFlags & 4) != 0 && p.Rx(rx::kNrpn)) {
    NrpnData(p, v);
  }
}

void ToneGeneratorEngine::NrpnData(PartRecord& p, int v) {
  const auto byte = static_cast<uint8_t>(v);
  if (p.nrpnMsb == 1) {
    switch (p.nrpnLsb) {
      case 8: p.image[pp::kVibRate] = byte; break;
      case 9: p.image[pp::kVibDepth] = byte; break;
      case 10: p.image[pp::kVibDelay] = byte; break;
      case 32: p.image[pp::kCutoff] = byte; break;
      case 33: p.image[pp::kResonance] = byte; break;
      case 99: p.image[pp::kAttack] = byte; ReapplyAttacks(p); break;
      case 100: p.image[pp::kDecay] = byte; break;
      case 102: p.image[pp::kRelease] = byte; UpdateReleases(p); break;
      default: break;
    }
    MarkPartChanged(p);
    return;
  }
  // For drum parameters the LSB is the key. Keys 13 to 91 map to rows 0 to 78, and modes below 2
  // write to setup 0.
  const int key = p.nrpnLsb;
  if (p.nrpnMsb < 20 || p.nrpnMsb > 31 || !p.Drum() || key < 13 || key > 91) return;
  const int setup = p.Mode() >= 2 ? p.Mode() - 2 : 0;
  auto& record = m_drumSetups[setup][key - 13];
  const bool native = m_systemMode == 1;
  switch (p.nrpnMsb) {
    case 20: if (native) record[11] = byte; break;
    case 21: if (native) record[12] = byte; break;
    case 22: if (native) record[13] = byte; break;
    case 23: if (native) record[14] = record[15] = static_cast<uint8_t>(std::max(v, 56)); break;
    case 24:
      if (native) {
        record[0] = byte;
      } else {
        const uint8_t* inst = m_table ? m_table->DrumInstrument(p.kit, key) : nullptr;
        const int own = inst != nullptr ? inst[0] : 60;
        // Outside system mode 1 the value is relative to the kit's own setting, with 64 neutral.
        // With 60 in the kit, 70 stores 66; 60 is also assumed when no instrument is found.
        record[0] = static_cast<uint8_t>(std::clamp(v + own - 64, 0, 127));
      }
      break;
    case 25: if (native) record[1] = byte; break;
    case 26: record[2] = byte; break;
    case 28: record[4] = byte; break;
    case 29: record[5] = byte; break;
    case 30: record[6] = byte; break;
    case 31: if (native) record[7] = byte; break;
    default: return;
  }
  MarkDrumModeChanged(p.Mode());
}

void ToneGeneratorEngine::DataEntryLsb(PartRecord& p, int v) {
  p.dataLsb = v;
  p.dataLsbReceived = true;
  if ((p.rpnFlags & 4) == 0 || !p.Rx(rx::kRpn) || p.rpnMsb != 0) return;
  // Refines a value whose MSB came first: MSB 64 and LSB 10 give 8192 + 10 - 8192 = 10. If the LSB
  // comes first, it waits for DataEntryMsb.
  if (p.rpnLsb == 1 && p.dataMsbReceived) {
    p.fineTune = p.dataEntry * 128 + v - 8192;
    MarkPartChanged(p);
  }
  if (p.rpnLsb == 5 && p.dataMsbReceived) {
    p.modRange = p.modRangeMsb * 128 + v;
    p.image[pp::kModWheel + pp::kLfoPitch] =
        static_cast<uint8_t>(p.modRange < 820 ? p.modRange * 5 / 32 : 127);
  }
}

// Volume, pan, bank and program keep their values. The bend and expression are stored before the
// helpers that read them, and held pedals are lifted through their own handlers instead of just
// clearing the flags.
void ToneGeneratorEngine::ResetAllControllers(PartRecord& p) {
  p.pitchBend = 8192;
  BendChanged(p);
  p.channelPressure = 0;
  p.keyPressure.fill(0);
  p.modulation = 0;
  p.expression = 127;
  ReapplyLevels(p);
  p.softPedal = false;
  p.image[pp::kPortaSwitch] = 0;
  p.portaControlKey = 60;
  p.portaFromControl = false;
  p.rpnMsb = p.rpnLsb = p.nrpnMsb = p.nrpnLsb = 127;
  p.rpnFlags = p.nrpnFlags = 0;
  if (p.sustain) SustainPedal(p, false);
  if (p.sostenuto) SostenutoPedal(p, false);
  p.dirty = 0x3F;
}

}  // namespace synth

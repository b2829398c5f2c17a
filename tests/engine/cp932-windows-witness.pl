#!/usr/bin/perl
# Writes Windows' own code page 932 as Perl's Encode carries it (Microsoft's
# table with its best fits) to FILE, one conversion a line:
#   B <bytes> <character>   one byte or a pair that is one character
#   C <character> <bytes>   a character and its code
# A best fit (a code that does not decode back to its character) is left out,
# since Windows without best fit refuses it. Hex throughout.
use strict;
use warnings;
use Encode qw(decode encode);

my $path = shift or die "usage: $0 FILE\n";
open(my $out, '>', "$path.part") or die "$path.part: $!\n";

sub one_character {
    my ($bytes) = @_;
    my $source = $bytes;
    my $text = eval { decode('cp932', $source, Encode::FB_CROAK) };
    # With a check, decode leaves in $source what it did not take.
    return undef if !defined $text || $source ne '' || length($text) != 1;
    return ord $text;
}

my %character_of;
for my $first (0 .. 0xFF) {
    for my $bytes (chr($first), map { chr($first) . chr($_) } 0 .. 0xFF) {
        next if length($bytes) == 2 && $first < 0x80;
        my $c = one_character($bytes);
        next unless defined $c;
        $character_of{$bytes} = $c;
        printf $out "B %s %04X\n", uc unpack('H*', $bytes), $c;
    }
}
for my $c (0 .. 0x10FFFF) {
    next if $c >= 0xD800 && $c < 0xE000;
    my $bytes = eval { encode('cp932', chr($c), Encode::FB_CROAK) };
    next unless defined $bytes && exists $character_of{$bytes} && $character_of{$bytes} == $c;
    printf $out "C %04X %s\n", $c, uc unpack('H*', $bytes);
}
close($out) or die "$path.part: $!\n";
rename("$path.part", $path) or die "$path: $!\n";
